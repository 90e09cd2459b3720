import { describe, expect, it } from 'vitest';
import { applyStatusTone } from './applyStatusTone';

describe('applyStatusTone', () => {
  it.each([
    ['applied', 'online'],
    ['APPLIED', 'online'],
    ['pending', 'pending'],
    ['applying', 'pending'],
    ['failed', 'error'],
    ['', 'neutral'],
    ['unbekannt', 'neutral'],
  ])('%j → %s', (status, tone) => {
    expect(applyStatusTone(status)).toBe(tone);
  });
});
