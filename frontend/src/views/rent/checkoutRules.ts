import type { CheckoutLegal, CheckoutPreview, PaymentMethod } from '../../bridge/generated/records';

export type PaymentWay = 'wallet' | 'stripe' | 'bank_transfer';

export const paymentWays: readonly PaymentWay[] = ['wallet', 'stripe', 'bank_transfer'];

export interface Acknowledgements {
  earlyPerformance: boolean;
  withdrawal: boolean;
}

/** Every confirmation the preview asks for has been given. */
export function acknowledged(legal: CheckoutLegal, boxes: Acknowledgements): boolean {
  return (
    (!legal.early_performance_request_required || boxes.earlyPerformance) &&
    (!legal.withdrawal_acknowledgement_required || boxes.withdrawal)
  );
}

/** Only a listed method marked unavailable blocks; one missing from the list does not. */
export function methodUnavailable(methods: readonly PaymentMethod[], code: string): boolean {
  return methods.some((method) => method.code === code && !method.available);
}

/** Why the unavailable methods cannot be used, for those that say. */
export function unavailableNotes(methods: readonly PaymentMethod[]): string[] {
  return methods
    .filter((method) => !method.available && method.message)
    .map((method) => `${method.label}: ${method.message}`);
}

/** Which payment buttons may be pressed for this preview. */
export function enabledWays(
  preview: CheckoutPreview,
  methods: readonly PaymentMethod[],
  confirmed: boolean,
  busy: boolean,
): Record<PaymentWay, boolean> {
  const open = (way: PaymentWay) =>
    preview.checkout_available && confirmed && !busy && !methodUnavailable(methods, way);
  return {
    wallet: open('wallet') && preview.wallet_sufficient,
    stripe: open('stripe'),
    bank_transfer: open('bank_transfer'),
  };
}

export function availabilityText(preview: CheckoutPreview): string {
  return preview.checkout_available && preview.placement_available
    ? 'Checkout verfügbar'
    : 'Derzeit nicht bestellbar';
}

export const checkoutSuccess: Record<PaymentWay, string> = {
  wallet: 'Bestellung wurde angelegt. Die Bereitstellung läuft serverseitig weiter.',
  stripe:
    'Stripe wurde im Systembrowser geöffnet. Bezahlt gilt die Bestellung erst nach dem bestätigten Stripe-Webhook.',
  bank_transfer:
    'Bestellung wurde angelegt. Verwende für die Überweisung exakt die angezeigte Referenz.',
};
