// @vitest-environment node
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import {
  bundledLicences,
  collectLicences,
  licencesModuleId,
  packageOfModule,
} from './bundled-licences.mjs';

const roots: string[] = [];

afterEach(() => {
  for (const root of roots.splice(0)) rmSync(root, { recursive: true, force: true });
});

interface Fake {
  dir: string;
  manifest: Record<string, unknown>;
  files?: Record<string, string>;
}

function project(dependencies: Record<string, string>, packages: Fake[]) {
  const root = mkdtempSync(path.join(tmpdir(), 'licences-'));
  roots.push(root);
  writeFileSync(
    path.join(root, 'package.json'),
    JSON.stringify({ dependencies, devDependencies: { vitest: '*' } }),
  );
  for (const { dir, manifest, files = {} } of packages) {
    const at = path.join(root, dir);
    mkdirSync(at, { recursive: true });
    writeFileSync(path.join(at, 'package.json'), JSON.stringify(manifest));
    for (const [name, text] of Object.entries(files)) writeFileSync(path.join(at, name), text);
  }
  return root;
}

const world = () =>
  project({ app: '^1', '@scope/ui': '^2' }, [
    {
      dir: 'node_modules/app',
      manifest: { name: 'app', version: '1.0.0', license: 'MIT', dependencies: { helper: '^1' } },
      files: { LICENSE: ' MIT text of app \n', 'README.md': 'read me' },
    },
    {
      dir: 'node_modules/helper',
      manifest: { name: 'helper', version: '1.2.0', license: { type: 'ISC' } },
      files: { 'licence.txt': 'ISC text' },
    },
    {
      dir: 'node_modules/@scope/ui',
      manifest: {
        name: '@scope/ui',
        version: '2.0.0',
        licenses: [{ type: 'MIT' }, { type: 'Apache-2.0' }],
        dependencies: { helper: '^2' },
        optionalDependencies: { absent: '*' },
      },
    },
    {
      dir: 'node_modules/@scope/ui/node_modules/helper',
      manifest: { name: 'helper', version: '2.0.0', license: 'BSD-3-Clause' },
      files: { COPYING: 'BSD text' },
    },
    {
      dir: 'node_modules/vitest',
      manifest: { name: 'vitest', version: '3.0.0', license: 'MIT' },
    },
    {
      dir: 'node_modules/vite',
      manifest: { name: 'vite', version: '6.0.0', license: 'MIT', dependencies: { rollup: '*' } },
      files: {
        'LICENSE.md': '# Vite core license\nVite text\n\n# Licenses of bundled dependencies\nmore',
      },
    },
  ]);

describe('collectLicences', () => {
  it('lists each installed copy of the production packages, and the build tool alone', () => {
    expect(collectLicences(world())).toEqual([
      { name: '@scope/ui', version: '2.0.0', license: 'MIT OR Apache-2.0', text: null },
      { name: 'app', version: '1.0.0', license: 'MIT', text: 'MIT text of app' },
      { name: 'helper', version: '1.2.0', license: 'ISC', text: 'ISC text' },
      { name: 'helper', version: '2.0.0', license: 'BSD-3-Clause', text: 'BSD text' },
      { name: 'vite', version: '6.0.0', license: 'MIT', text: '# Vite core license\nVite text' },
    ]);
  });

  it('fails when a dependency is not installed', () => {
    const at = project({ missing: '*' }, []);
    expect(() => collectLicences(at, [])).toThrow(/missing is not installed/);
    expect(() => collectLicences(project({}, []))).toThrow(/vite is not installed/);
  });
});

describe('packageOfModule', () => {
  it.each([
    ['/w/node_modules/react/index.js', 'react'],
    ['\0/w/node_modules/react-dom/client.js?commonjs-module', 'react-dom'],
    ['/w/node_modules/@codemirror/view/dist/index.js', '@codemirror/view'],
    ['/w/node_modules/a/node_modules/@x/y/z.js', '@x/y'],
    ['\0vite/preload-helper.js', 'vite'],
    ['/w/src/main.tsx', null],
    ['\0virtual:bundled-licences', null],
  ])('%j → %j', (id, name) => {
    expect(packageOfModule(id)).toBe(name);
  });
});

describe('bundledLicences plugin', () => {
  type Hook = (...args: unknown[]) => unknown;
  const hooks = (at: string) => bundledLicences(at) as unknown as Record<string, Hook>;

  it('serves the list as a module', () => {
    const plugin = hooks(world());
    const id = plugin.resolveId(licencesModuleId) as string;
    const source = plugin.load(id) as string;
    expect(source.startsWith('export default [')).toBe(true);
    expect(source).toContain('"MIT text of app"');
    expect(plugin.resolveId('react')).toBeNull();
  });

  it('fails the build when unlisted package code is bundled', () => {
    const plugin = hooks(world());
    const errors: string[] = [];
    const context = { error: (message: string) => errors.push(message) };
    const bundle = (modules: string[]) => ({
      'app.js': { type: 'chunk', modules: Object.fromEntries(modules.map((m) => [m, {}])) },
      'app.css': { type: 'asset' },
    });
    plugin.generateBundle.call(context, {}, bundle(['/p/node_modules/app/a.js', '/p/src/x.ts']));
    expect(errors).toEqual([]);
    plugin.generateBundle.call(context, {}, bundle(['/p/node_modules/vitest/index.js']));
    expect(errors).toEqual([
      'bundled licences: code of vitest is bundled but not a production dependency',
    ]);
  });
});
