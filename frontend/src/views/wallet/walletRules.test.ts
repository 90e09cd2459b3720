import { describe, expect, it } from 'vitest';
import { BillingOverview, WalletTopupOverview } from '../../bridge/generated/records';
import { adjustmentTypeLabel, amountCents, amountValid, topupCurrency } from './walletRules';

describe('amountCents', () => {
  it.each([
    ['25', 2500],
    ['12,5', 1250],
    ['4,99', 499],
    ['19.99', 1999],
    [' 7 ', 700],
    ['1,005', 100],
    ['', 0],
    ['abc', 0],
    ['12,5,0', 0],
    ['Infinity', 0],
    ['-3', -300],
  ])('"%s" → %i cents', (text, cents) => {
    expect(amountCents(text)).toBe(cents);
  });
});

describe('amountValid', () => {
  const limits = WalletTopupOverview.createFrom({
    limits: { min_amount_cents: 500, max_amount_cents: 50000, currency: 'EUR' },
  });

  it.each([
    [499, false],
    [500, true],
    [50000, true],
    [50001, false],
    [0, false],
  ])('%i cents within 500..50000 → %s', (cents, valid) => {
    expect(amountValid(cents, limits)).toBe(valid);
  });

  it('lets every amount pass before the limits are known', () => {
    expect(amountValid(0, null)).toBe(true);
    expect(amountValid(-100, null)).toBe(true);
  });
});

describe('topupCurrency', () => {
  const overview = (currency: string) => WalletTopupOverview.createFrom({ limits: { currency } });
  const billing = (currency: string) => BillingOverview.createFrom({ wallet: { currency } });

  it.each([
    [overview('CHF'), billing('USD'), 'CHF'],
    [overview(''), billing('USD'), 'USD'],
    [null, billing('USD'), 'USD'],
    [null, billing(''), 'EUR'],
    [null, null, 'EUR'],
  ])('limits %j, billing %j → %s', (limits, wallet, currency) => {
    expect(topupCurrency(limits, wallet)).toBe(currency);
  });
});

describe('adjustmentTypeLabel', () => {
  it.each([
    ['credit', 'credit'],
    ['chargeback_reversal', 'chargeback reversal'],
    ['invoice_correction_credit', 'invoice correction credit'],
  ])('%s → %s', (type, label) => {
    expect(adjustmentTypeLabel(type)).toBe(label);
  });
});
