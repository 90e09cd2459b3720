import { describe, expect, it } from 'vitest';
import { formatBytes, formatUptime } from './sizes';

describe('formatBytes', () => {
  it.each([
    [512, '512 B'],
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [150 * 1024 * 1024, '150 MB'],
    [99.96 * 1024, '100.0 KB'],
    [5 * 1024 ** 4, '5.0 TB'],
    [2048 * 1024 ** 4, '2048 TB'],
    [-1, '—'],
    [Number.NaN, '—'],
    [null, '—'],
  ])('%s → %s', (bytes, expected) => {
    expect(formatBytes(bytes)).toBe(expected);
  });
});

describe('formatUptime', () => {
  it.each([
    [90061, '1 T 1 Std'],
    [3700, '1 Std 1 Min'],
    [59, '0 Min'],
    [86400, '1 T 0 Std'],
    [3600, '1 Std 0 Min'],
    [0, '0 Min'],
    [-5, '—'],
    [Number.NaN, '—'],
    [undefined, '—'],
  ])('%s → %s', (seconds, expected) => {
    expect(formatUptime(seconds)).toBe(expected);
  });
});
