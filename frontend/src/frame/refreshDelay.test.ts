import { describe, expect, it } from 'vitest';
import { refreshDelay } from './refreshDelay';

const now = Date.parse('2026-12-14T10:00:00Z');

describe('refreshDelay', () => {
  it.each([
    ['2026-12-14T10:00:30Z', 15000],
    ['2026-12-14T10:10:00Z', 9 * 60000],
    ['2026-12-14T11:00:00+01:00', 15000],
    ['2026-12-14T09:00:00Z', 15000],
    ['2026-12-14T10:01:16Z', 16000],
    ['bald', null],
    ['', null],
    [null, null],
    [undefined, null],
  ])('expiry %j → %j ms', (expiresAt, expected) => {
    expect(refreshDelay(expiresAt, now)).toBe(expected);
  });
});
