export interface Wallet {
  currency?: string | null;
  balance_cents: number;
}

// A well-formed but unknown code would be printed by Intl as if it were a
// currency; only codes the formatter actually knows get the currency form.
const knownCurrencies = new Set(Intl.supportedValuesOf('currency'));

export function formatMoney(cents: number, currency = 'EUR'): string {
  const amount = cents / 100;
  if (knownCurrencies.has(currency)) {
    return new Intl.NumberFormat('de-DE', { style: 'currency', currency }).format(amount);
  }
  return `${amount.toFixed(2)} ${currency}`;
}

export function formatWallet(wallet: Wallet | null | undefined): string {
  if (!wallet) return '—';
  const currency = wallet.currency?.trim().toUpperCase() || 'EUR';
  return formatMoney(wallet.balance_cents, currency);
}
