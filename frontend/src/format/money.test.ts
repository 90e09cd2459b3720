import { describe, expect, it } from 'vitest';
import { formatMoney, formatWallet } from './money';

describe('formatMoney', () => {
  it.each([
    [1250, undefined, '12,50\u00a0€'],
    [1250, 'EUR', '12,50\u00a0€'],
    [-199, 'EUR', '-1,99\u00a0€'],
    [123456789, 'EUR', '1.234.567,89\u00a0€'],
    [1250, 'USD', '12,50\u00a0$'],
    [1250, 'XYZ', '12.50 XYZ'],
    [5, 'EURO', '0.05 EURO'],
    [1250, '', '12.50 '],
  ])('%s cents in %s → %s', (cents, currency, expected) => {
    expect(formatMoney(cents, currency)).toBe(expected);
  });
});

describe('formatWallet', () => {
  it.each([
    [null, '—'],
    [undefined, '—'],
    [{ balance_cents: 4200, currency: ' eur ' }, '42,00\u00a0€'],
    [{ balance_cents: 4200, currency: '' }, '42,00\u00a0€'],
    [{ balance_cents: 4200, currency: null }, '42,00\u00a0€'],
    [{ balance_cents: 1250, currency: 'xyz' }, '12.50 XYZ'],
  ])('%j → %s', (wallet, expected) => {
    expect(formatWallet(wallet)).toBe(expected);
  });
});
