// Writes src/bridge/generated/ from the native schemas: one module of call
// functions per bound service and records.ts with one class per record.
//
//   node scripts/generate-bindings.mjs          regenerate
//   node scripts/generate-bindings.mjs --check  fail when the committed files differ
//
// The native build is taken from TAVONIX_BUILD_DIR (default ../build/local).

import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as prettier from 'prettier';
import { methodId } from './fnv1a.mjs';

const frontendDir = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
export const generatedDir = path.join(frontendDir, 'src', 'bridge', 'generated');
const header = '// generated — do not edit';

function runSchemaTool(file) {
  if (!existsSync(file)) {
    throw new Error(
      `${file} is missing: build the native targets tavonix-devhost and tavonix-schema first`,
    );
  }
  return JSON.parse(
    execFileSync(file, file.endsWith('tavonix-devhost') ? ['--schema'] : [], { encoding: 'utf8' }),
  );
}

export function readSchemas(buildDir) {
  return {
    registry: runSchemaTool(path.join(buildDir, 'devhost', 'tavonix-devhost')),
    records: runSchemaTool(path.join(buildDir, 'src', 'app', 'tavonix-schema')),
  };
}

// Every record of both dumps by name; one name with two shapes is a build mismatch.
function collectRecords(registry, records) {
  const byName = new Map();
  for (const record of [...records.records, ...registry.records]) {
    const known = byName.get(record.name);
    if (known && JSON.stringify(known) !== JSON.stringify(record)) {
      throw new Error(`record ${record.name} differs between the registry and the records schema`);
    }
    byName.set(record.name, record);
  }
  return [...byName.values()].sort((a, b) => a.name.localeCompare(b.name));
}

// The native List<T> is optional only to tell absent from empty when
// encoding; the front end sees an empty list either way.
function collection(type) {
  return type.kind === 'optional' && (type.of.kind === 'list' || type.of.kind === 'map')
    ? type.of
    : type;
}

// `scope` qualifies record names: '' inside records.ts, 'records.' in the
// service modules, where a method may share its record's name.
function tsType(type, scope = '') {
  const shape = collection(type);
  switch (shape.kind) {
    case 'text':
      return 'string';
    case 'integer':
    case 'double':
      return 'number';
    case 'boolean':
      return 'boolean';
    case 'any':
      return 'unknown';
    case 'record':
      return scope + shape.name;
    case 'list':
      return `${tsType(shape.of, scope)}[]`;
    case 'map':
      return `Record<string, ${tsType(shape.of, scope)}>`;
    case 'optional':
      return `${tsType(shape.of, scope)} | null`;
    default:
      throw new Error(`unknown member kind ${JSON.stringify(shape.kind)}`);
  }
}

function initialValue(type) {
  const shape = collection(type);
  switch (shape.kind) {
    case 'text':
      return "''";
    case 'integer':
    case 'double':
      return '0';
    case 'boolean':
      return 'false';
    case 'any':
    case 'optional':
      return 'null';
    case 'list':
      return '[]';
    case 'map':
      return '{}';
    case 'record':
      return `new ${shape.name}()`;
    default:
      throw new Error(`unknown member kind ${JSON.stringify(shape.kind)}`);
  }
}

// Expression converting `value` to the member's type, or null when a received
// value is used as it is. `uses` collects the helpers and record classes the
// expression needs.
function conversion(type, value, uses, scope = '') {
  const shape = collection(type);
  const converter = (of) => {
    const inner = conversion(of, 'item', uses, scope);
    return inner === null ? '' : `, (item) => ${inner}`;
  };
  switch (shape.kind) {
    case 'record':
      uses.records.add(shape.name);
      return `${scope}${shape.name}.createFrom(${value})`;
    case 'list':
      uses.helpers.add('list');
      return `list(${value}${converter(shape.of)})`;
    case 'map':
      uses.helpers.add('map');
      return `map(${value}${converter(shape.of)})`;
    case 'optional': {
      const inner = conversion(shape.of, 'item', uses, scope);
      if (inner === null) return null;
      uses.helpers.add('optionalRecord');
      return `optionalRecord(${value}, (item) => ${inner})`;
    }
    default:
      return null;
  }
}

function newUses() {
  return { helpers: new Set(), records: new Set(), callOptions: false };
}

function property(key) {
  return /^[A-Za-z_$][\w$]*$/.test(key) ? key : JSON.stringify(key);
}

function access(object, key) {
  return /^[A-Za-z_$][\w$]*$/.test(key) ? `${object}.${key}` : `${object}[${JSON.stringify(key)}]`;
}

function renderRecord(record, uses) {
  const fields = record.members.map(
    ({ key, type }) => `  ${property(key)}: ${tsType(type)} = ${initialValue(type)};`,
  );
  const conversions = record.members.flatMap(({ key, type }) => {
    const expression = conversion(type, access('data', key), uses);
    return expression === null ? [] : [`    ${access('record', key)} = ${expression};`];
  });
  return [
    `export class ${record.name} {`,
    ...fields,
    '',
    `  static createFrom(source: unknown = {}): ${record.name} {`,
    '    const data = recordSource(source);',
    // Keys the class does not know stay on the object as received.
    `    const record: ${record.name} = Object.assign(new ${record.name}(), data);`,
    ...conversions,
    '    return record;',
    '  }',
    '}',
  ].join('\n');
}

function renderRecords(records) {
  const uses = newUses();
  uses.helpers.add('recordSource');
  const classes = records.map((record) => renderRecord(record, uses));
  return [
    header,
    `import { ${[...uses.helpers].sort().join(', ')} } from '../convert';`,
    '',
    classes.join('\n\n'),
    '',
  ].join('\n');
}

function recordNames(type, names) {
  if (type === null) return names;
  if (type.kind === 'record') names.add(type.name);
  if (type.of) recordNames(type.of, names);
  return names;
}

function renderMethod(modulePath, service, method, uses, types) {
  const computed = methodId(modulePath, service, method.name);
  if (computed !== method.id) {
    throw new Error(
      `${service}.${method.name}: the schema says id ${method.id}, FNV-1a of the module path gives ${computed}`,
    );
  }
  const parameters = method.arguments.map(
    (type, index) => `arg${index + 1}: ${tsType(type, 'records.')}`,
  );
  const args = method.arguments.map((_, index) => `arg${index + 1}`);
  for (const type of method.arguments) recordNames(type, types);
  recordNames(method.result, types);
  // Only a method that takes the call's context stops its work when the call
  // is cancelled, so only those offer the option.
  const options = method.cancellable ? ', options' : '';
  if (method.cancellable) {
    parameters.push('options: CallOptions = {}');
    uses.callOptions = true;
  }
  const sent = `call(0x${method.id.toString(16).padStart(8, '0')}, [${args.join(', ')}]${options})`;
  const signature = `export async function ${method.name}(${parameters.join(', ')})`;
  if (method.result === null) {
    return `${signature}: Promise<void> {\n  await ${sent};\n}`;
  }
  const resultType = tsType(method.result, 'records.');
  const converted = conversion(method.result, 'await ' + sent, uses, 'records.');
  const body = converted === null ? `(await ${sent}) as ${resultType}` : converted;
  return `${signature}: Promise<${resultType}> {\n  return ${body};\n}`;
}

function renderService(modulePath, service) {
  const uses = newUses();
  const types = new Set();
  const functions = service.methods.map((method) =>
    renderMethod(modulePath, service.name, method, uses, types),
  );
  const imports = [
    uses.callOptions
      ? `import { call, type CallOptions } from '../runtime';`
      : `import { call } from '../runtime';`,
  ];
  if (uses.helpers.size > 0) {
    imports.push(`import { ${[...uses.helpers].sort().join(', ')} } from '../convert';`);
  }
  // A namespace import: a method may be named like the record it returns.
  if (uses.records.size > 0) {
    imports.push(`import * as records from './records';`);
  } else if (types.size > 0) {
    imports.push(`import type * as records from './records';`);
  }
  return [header, ...imports, '', functions.join('\n\n'), ''].join('\n');
}

// File name → formatted text of every generated module.
export async function renderBindings(registry, records) {
  const files = new Map();
  files.set('records.ts', renderRecords(collectRecords(registry, records)));
  for (const service of registry.services) {
    files.set(`${service.name}.ts`, renderService(registry.module_path, service));
  }
  const options = {
    ...(await prettier.resolveConfig(path.join(generatedDir, 'records.ts'))),
    parser: 'typescript',
  };
  const formatted = new Map();
  for (const [name, text] of files) formatted.set(name, await prettier.format(text, options));
  return formatted;
}

function listModules(dir) {
  return existsSync(dir) ? readdirSync(dir).filter((name) => name.endsWith('.ts')) : [];
}

// Names of the files in dir that are missing, differ or should not be there.
export function staleFiles(files, dir) {
  const stale = [];
  for (const [name, text] of files) {
    const file = path.join(dir, name);
    if (!existsSync(file) || readFileSync(file, 'utf8') !== text) stale.push(name);
  }
  for (const name of listModules(dir)) if (!files.has(name)) stale.push(name);
  return stale.sort();
}

export function writeBindings(files, dir) {
  mkdirSync(dir, { recursive: true });
  for (const name of listModules(dir)) if (!files.has(name)) rmSync(path.join(dir, name));
  for (const [name, text] of files) writeFileSync(path.join(dir, name), text);
}

async function main() {
  const check = process.argv.includes('--check');
  const buildDir = path.resolve(frontendDir, process.env.TAVONIX_BUILD_DIR ?? '../build/local');
  const { registry, records } = readSchemas(buildDir);
  const files = await renderBindings(registry, records);
  if (!check) {
    writeBindings(files, generatedDir);
    console.log(
      `bindings: wrote ${files.size} files to ${path.relative(process.cwd(), generatedDir)}`,
    );
    return;
  }
  const stale = staleFiles(files, generatedDir);
  if (stale.length > 0) {
    console.error(
      `bindings: src/bridge/generated is out of date with the native build in ${buildDir}: ${stale.join(', ')}\n` +
        'Run `npm --prefix frontend run bindings` and commit the result.',
    );
    process.exitCode = 1;
    return;
  }
  console.log(`bindings: ${files.size} generated files match the native build`);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main().catch((error) => {
    console.error(`bindings: ${error.message}`);
    process.exitCode = 1;
  });
}
