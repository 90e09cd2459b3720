import type { BillingOverview, WalletTopupOverview } from '../../bridge/generated/records';

/** The typed amount in cents; a decimal comma counts as a point, anything unreadable as 0. */
export function amountCents(text: string): number {
  const value = Number(text.replace(',', '.'));
  return Number.isFinite(value) ? Math.round(value * 100) : 0;
}

/** The top-up currency: the platform's limits, else the wallet's, else euros. */
export function topupCurrency(
  overview: WalletTopupOverview | null,
  billing: BillingOverview | null | undefined,
): string {
  return overview?.limits.currency || billing?.wallet.currency || 'EUR';
}

/** Within the platform's limits; before they are known every amount passes. */
export function amountValid(cents: number, overview: WalletTopupOverview | null): boolean {
  if (!overview) return true;
  const { min_amount_cents: min, max_amount_cents: max } = overview.limits;
  return min <= cents && cents <= max;
}

/** An adjustment type as words: "chargeback_reversal" reads "chargeback reversal". */
export function adjustmentTypeLabel(type: string): string {
  return type.replaceAll('_', ' ');
}
