import { describe, expect, it } from 'vitest';
import { CheckoutLegal, CheckoutPreview, PaymentMethod } from '../../bridge/generated/records';
import {
  acknowledged,
  availabilityText,
  enabledWays,
  methodUnavailable,
  unavailableNotes,
} from './checkoutRules';

const method = (code: string, available: boolean, message: string | null = null) =>
  PaymentMethod.createFrom({ code, label: code.toUpperCase(), available, message });

describe('acknowledged', () => {
  it.each([
    [false, false, false, false, true],
    [true, false, false, false, false],
    [true, false, true, false, true],
    [false, true, false, false, false],
    [false, true, false, true, true],
    [true, true, true, false, false],
    [true, true, false, true, false],
    [true, true, true, true, true],
  ])(
    'early required %s, withdrawal required %s, ticked %s/%s → %s',
    (earlyRequired, withdrawalRequired, earlyPerformance, withdrawal, expected) => {
      const legal = CheckoutLegal.createFrom({
        early_performance_request_required: earlyRequired,
        withdrawal_acknowledgement_required: withdrawalRequired,
      });
      expect(acknowledged(legal, { earlyPerformance, withdrawal })).toBe(expected);
    },
  );
});

describe('payment methods', () => {
  const methods = [
    method('wallet', true),
    method('bank_transfer', false, 'Wartung'),
    method('sepa', false),
  ];

  it('counts only a listed method marked unavailable as unavailable', () => {
    expect(methodUnavailable(methods, 'wallet')).toBe(false);
    expect(methodUnavailable(methods, 'bank_transfer')).toBe(true);
    expect(methodUnavailable(methods, 'stripe')).toBe(false);
  });

  it('notes the unavailable methods that give a reason', () => {
    expect(unavailableNotes(methods)).toEqual(['BANK_TRANSFER: Wartung']);
  });
});

describe('enabledWays', () => {
  const ready = { checkout_available: true, placement_available: true, wallet_sufficient: true };
  const all = { wallet: true, stripe: true, bank_transfer: true };
  const none = { wallet: false, stripe: false, bank_transfer: false };

  it.each([
    ['everything ready', ready, [], true, false, all],
    ['checkout unavailable', { ...ready, checkout_available: false }, [], true, false, none],
    ['not acknowledged', ready, [], false, false, none],
    ['an order running', ready, [], true, true, none],
    [
      'wallet too low',
      { ...ready, wallet_sufficient: false },
      [],
      true,
      false,
      { ...all, wallet: false },
    ],
    ['placement unavailable', { ...ready, placement_available: false }, [], true, false, all],
    [
      'stripe unavailable',
      ready,
      [method('stripe', false)],
      true,
      false,
      { ...all, stripe: false },
    ],
    [
      'bank transfer and wallet unavailable',
      ready,
      [method('bank_transfer', false), method('wallet', false)],
      true,
      false,
      { ...all, wallet: false, bank_transfer: false },
    ],
    ['stripe not listed', ready, [method('wallet', true)], true, false, all],
  ])('%s', (_, preview, methods, confirmed, busy, expected) => {
    expect(enabledWays(CheckoutPreview.createFrom(preview), methods, confirmed, busy)).toEqual(
      expected,
    );
  });
});

describe('availabilityText', () => {
  it.each([
    [true, true, 'Checkout verfügbar'],
    [true, false, 'Derzeit nicht bestellbar'],
    [false, true, 'Derzeit nicht bestellbar'],
    [false, false, 'Derzeit nicht bestellbar'],
  ])('checkout %s, placement %s → %s', (checkout, placement, text) => {
    const preview = CheckoutPreview.createFrom({
      checkout_available: checkout,
      placement_available: placement,
    });
    expect(availabilityText(preview)).toBe(text);
  });
});
