const minimumDelayMs = 15000;
const renewalMarginMs = 60000;

/** How long to wait before renewing a session that expires at the given time; null when unknown. */
export function refreshDelay(
  expiresAt: string | null | undefined,
  now: number = Date.now(),
): number | null {
  if (!expiresAt) return null;
  const expiry = Date.parse(expiresAt);
  if (Number.isNaN(expiry)) return null;
  return Math.max(minimumDelayMs, expiry - now - renewalMarginMs);
}
