import { describe, expect, it } from 'vitest';
import { isPlainName } from './entryNames';

describe('isPlainName', () => {
  it.each([
    ['plugins', true],
    ['server.properties', true],
    ['.env', true],
    ['Neuer Ordner', true],
    ['a/b', false],
    ['/abs', false],
    ['a\\b', false],
    ['..', false],
    ['../etc', false],
    ['a..b', false],
  ])('%j → %s', (name, plain) => {
    expect(isPlainName(name)).toBe(plain);
  });
});
