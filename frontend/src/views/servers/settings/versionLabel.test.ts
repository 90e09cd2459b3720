import { describe, expect, it } from 'vitest';
import { versionLabel } from './versionLabel';

describe('versionLabel', () => {
  it.each([
    [7, '7'],
    ['rev-7', 'rev-7'],
    [null, '—'],
    [undefined, '—'],
    [{ n: 1 }, '{"n":1}'],
  ])('%j → %j', (version, label) => {
    expect(versionLabel(version)).toBe(label);
  });
});
