import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

// The licences of the npm packages whose code ships in the front end, read
// from node_modules at build time and offered to the page as a module of its
// own, so the about dialog shows them without reaching out anywhere.

export const licencesModuleId = 'virtual:bundled-licences';
const resolvedId = `\0${licencesModuleId}`;

// Vite writes a few helpers of its own into the output (the dynamic-import
// preloader), so its licence belongs to the list as well.
const buildToolPackages = ['vite'];

const licenceFile = /^(licen[cs]e|copying)(\.[a-z]+)?$/i;

function readJSON(file) {
  return JSON.parse(readFileSync(file, 'utf8'));
}

// Node's lookup: the nearest node_modules folder upwards that holds the package.
function packageDir(fromDir, name) {
  for (let dir = fromDir; ; dir = path.dirname(dir)) {
    const candidate = path.join(dir, 'node_modules', name);
    if (existsSync(path.join(candidate, 'package.json'))) return candidate;
    if (path.dirname(dir) === dir) return null;
  }
}

function licenceName(manifest) {
  const { license, licenses } = manifest;
  if (typeof license === 'string') return license;
  if (license && typeof license.type === 'string') return license.type;
  if (Array.isArray(licenses)) {
    return licenses.map((entry) => entry?.type ?? String(entry)).join(' OR ');
  }
  return 'UNKNOWN';
}

function licenceText(dir) {
  const file = readdirSync(dir)
    .filter((name) => licenceFile.test(name))
    .sort()[0];
  return file ? readFileSync(path.join(dir, file), 'utf8').trim() : null;
}

function licenceEntry(dir, fallbackName) {
  const manifest = readJSON(path.join(dir, 'package.json'));
  return {
    manifest,
    entry: {
      name: manifest.name ?? fallbackName,
      version: manifest.version ?? '',
      license: licenceName(manifest),
      text: licenceText(dir),
    },
  };
}

// A build tool's licence file goes on to list the tools it bundles itself;
// only the part about its own code applies to the helpers it writes out.
function ownPart(text) {
  const at = text?.indexOf('\n# Licenses of bundled dependencies') ?? -1;
  return at < 0 ? text : text.slice(0, at).trim();
}

/**
 * Every package reachable from the root's production dependencies, once per
 * installed copy, and the build tool whose helpers end up in the output;
 * sorted by name and version.
 */
export function collectLicences(root, buildTools = buildToolPackages) {
  const found = new Map();
  const pending = [
    {
      from: root,
      names: Object.keys(readJSON(path.join(root, 'package.json')).dependencies ?? {}),
    },
  ];
  while (pending.length > 0) {
    const { from, names } = pending.shift();
    for (const name of names) {
      const dir = packageDir(from, name);
      if (!dir) throw new Error(`bundled licences: ${name} is not installed (needed from ${from})`);
      if (found.has(dir)) continue;
      const { manifest, entry } = licenceEntry(dir, name);
      found.set(dir, entry);
      pending.push({
        from: dir,
        names: [
          ...Object.keys(manifest.dependencies ?? {}),
          ...Object.keys(manifest.optionalDependencies ?? {}).filter((optional) =>
            packageDir(dir, optional),
          ),
        ],
      });
    }
  }
  for (const name of buildTools) {
    const dir = packageDir(root, name);
    if (!dir) throw new Error(`bundled licences: ${name} is not installed`);
    const { entry } = licenceEntry(dir, name);
    found.set(dir, { ...entry, text: ownPart(entry.text) });
  }
  return [...found.values()].sort(
    (a, b) => a.name.localeCompare(b.name) || a.version.localeCompare(b.version),
  );
}

/** The npm package a bundled module comes from, or null for the app's own code. */
export function packageOfModule(moduleId) {
  if (/^\0?vite\//.test(moduleId)) return 'vite';
  const at = moduleId.lastIndexOf('/node_modules/');
  if (at < 0) return null;
  const parts = moduleId.slice(at + '/node_modules/'.length).split(/[/?]/);
  return parts[0].startsWith('@') ? `${parts[0]}/${parts[1]}` : parts[0];
}

/**
 * Serves the list as the module "virtual:bundled-licences" and fails the
 * build when a package's code ends up in the output without being listed.
 */
export function bundledLicences(root) {
  let licences = null;
  const current = () => (licences ??= collectLicences(root));
  return {
    name: 'tavonix-bundled-licences',
    buildStart() {
      licences = null;
    },
    resolveId(source) {
      return source === licencesModuleId ? resolvedId : null;
    },
    load(id) {
      return id === resolvedId ? `export default ${JSON.stringify(current())};` : null;
    },
    generateBundle(_options, bundle) {
      const listed = new Set(current().map((entry) => entry.name));
      const missing = new Set();
      for (const output of Object.values(bundle)) {
        if (output.type !== 'chunk') continue;
        for (const moduleId of Object.keys(output.modules)) {
          const name = packageOfModule(moduleId);
          if (name && !listed.has(name)) missing.add(name);
        }
      }
      if (missing.size > 0) {
        this.error(
          `bundled licences: code of ${[...missing].sort().join(', ')} is bundled but not a production dependency`,
        );
      }
    },
  };
}
