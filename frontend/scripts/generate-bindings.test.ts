// @vitest-environment node
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { buildSetting } from './build-settings.mjs';
import { fnv1a32, methodId } from './fnv1a.mjs';
import { generatedDir, renderBindings, staleFiles, writeBindings } from './generate-bindings.mjs';

const modulePath = 'halvenkor.de/tavonix';

const records = {
  records: [
    {
      name: 'Review',
      members: [
        { key: 'id', type: { kind: 'text' } },
        { key: 'rating', type: { kind: 'integer' } },
      ],
    },
  ],
};

function registry(
  methods: { name: string; arguments: unknown[]; result: unknown; cancellable?: boolean }[],
) {
  return {
    module_path: modulePath,
    services: [
      {
        name: 'DashboardService',
        methods: methods.map((method) => ({
          ...method,
          id: methodId(modulePath, 'DashboardService', method.name),
          fails: true,
        })),
      },
    ],
    records: [],
  };
}

const reviewList = { kind: 'list', of: { kind: 'record', name: 'Review' } };

let scratch: string | null = null;
afterEach(() => {
  if (scratch) rmSync(scratch, { recursive: true, force: true });
  scratch = null;
});

describe('method ids', () => {
  it('hashes with 32-bit FNV-1a', () => {
    expect(fnv1a32('')).toBe(0x811c9dc5);
    expect(fnv1a32('a')).toBe(0xe40c292c);
    expect(fnv1a32('foobar')).toBe(0xbf9cf968);
  });

  it.each([
    ['SettingsService', 'Load'],
    ['AuthService', 'Restore'],
    ['ShellService', 'EnterLoginMode'],
  ])('the committed %s.%s calls the id of the build module path', (service, method) => {
    const text = readFileSync(path.join(generatedDir, `${service}.ts`), 'utf8');
    const sent = new RegExp(`function ${method}\\([^]*?call\\((0x[0-9a-f]{8})`).exec(text);
    expect(sent).not.toBeNull();
    expect(Number(sent?.[1])).toBe(methodId(buildSetting('TAVONIX_MODULE_PATH'), service, method));
  });

  it('refuses a schema whose id is not the hash of its name', async () => {
    const schema = registry([{ name: 'Reviews', arguments: [], result: reviewList }]);
    schema.services[0].methods[0].id += 1;
    await expect(renderBindings(schema, records)).rejects.toThrow(/DashboardService\.Reviews/);
  });
});

describe('rendering', () => {
  it('writes typed call functions that convert their results', async () => {
    const files = await renderBindings(
      registry([
        { name: 'Reviews', arguments: [], result: reviewList },
        {
          name: 'MyReview',
          arguments: [],
          result: { kind: 'optional', of: { kind: 'record', name: 'Review' } },
        },
        {
          name: 'SubmitReview',
          arguments: [{ kind: 'text' }, { kind: 'integer' }],
          result: { kind: 'boolean' },
        },
        { name: 'DeleteMyReview', arguments: [], result: null },
        // A method named like the record it returns.
        { name: 'Review', arguments: [], result: { kind: 'record', name: 'Review' } },
      ]),
      records,
    );
    expect([...files.keys()].sort()).toEqual(['DashboardService.ts', 'records.ts']);
    const service = files.get('DashboardService.ts') ?? '';
    expect(service.split('\n')[0]).toBe('// generated — do not edit');
    const id = (name: string) =>
      `0x${methodId(modulePath, 'DashboardService', name).toString(16).padStart(8, '0')}`;
    expect(service).toContain(
      `return list(await call(${id('Reviews')}, []), (item) => records.Review.createFrom(item));`,
    );
    expect(service).toContain('export async function MyReview(): Promise<records.Review | null>');
    expect(service).toContain('optionalRecord(await call(');
    expect(service).toContain(
      'export async function SubmitReview(arg1: string, arg2: number): Promise<boolean>',
    );
    expect(service).toContain(`await call(${id('DeleteMyReview')}, []);`);
    expect(service).toContain(
      `export async function Review(): Promise<records.Review> {\n  return records.Review.createFrom(await call(${id('Review')}, []));`,
    );
    expect(files.get('records.ts')).toContain('export class Review {');
  });

  it('lets only the calls that stop their work when cancelled take a signal', async () => {
    const plain = await renderBindings(
      registry([{ name: 'Reviews', arguments: [], result: reviewList }]),
      records,
    );
    expect(plain.get('DashboardService.ts')).toContain(`import { call } from '../runtime';`);

    const files = await renderBindings(
      registry([
        { name: 'Reviews', arguments: [], result: reviewList },
        { name: 'SubmitReview', arguments: [{ kind: 'text' }], result: null, cancellable: true },
      ]),
      records,
    );
    const service = files.get('DashboardService.ts') ?? '';
    const id = `0x${methodId(modulePath, 'DashboardService', 'SubmitReview').toString(16).padStart(8, '0')}`;
    expect(service).toContain(`import { call, type CallOptions } from '../runtime';`);
    expect(service).toContain(
      'export async function SubmitReview(arg1: string, options: CallOptions = {}): Promise<void>',
    );
    expect(service).toContain(`await call(${id}, [arg1], options);`);
    expect(service).toContain('export async function Reviews(): Promise<records.Review[]>');
  });

  it('refuses a record with two shapes', async () => {
    const schema = { ...registry([]), records: [{ name: 'Review', members: [] }] };
    await expect(renderBindings(schema, records)).rejects.toThrow(/Review differs/);
  });
});

describe('freshness check', () => {
  it('finds changed, missing and left-over files', async () => {
    scratch = mkdtempSync(path.join(tmpdir(), 'bindings-'));
    const schema = registry([{ name: 'Reviews', arguments: [], result: reviewList }]);
    const files = await renderBindings(schema, records);
    writeBindings(files, scratch);
    expect(staleFiles(files, scratch)).toEqual([]);

    writeFileSync(path.join(scratch, 'records.ts'), files.get('records.ts') + '\n// edited\n');
    writeFileSync(path.join(scratch, 'OldService.ts'), '');
    expect(staleFiles(files, scratch)).toEqual(['OldService.ts', 'records.ts']);

    const grown = await renderBindings(
      registry([
        { name: 'Reviews', arguments: [], result: reviewList },
        { name: 'ReviewSummary', arguments: [], result: null },
      ]),
      records,
    );
    writeBindings(files, scratch);
    expect(staleFiles(grown, scratch)).toEqual(['DashboardService.ts']);

    writeBindings(grown, scratch);
    expect(staleFiles(grown, scratch)).toEqual([]);
  });
});
