import { describe, expect, it } from 'vitest';
import { versionText } from './versionText';

describe('versionText', () => {
  it.each([
    [7, '7'],
    ['rev-7', '"rev-7"'],
    [null, 'null'],
    [undefined, 'null'],
    [{ etag: 'a"b' }, '{"etag":"a\\"b"}'],
  ])('%j → %s', (version, text) => {
    expect(versionText(version)).toBe(text);
  });
});
