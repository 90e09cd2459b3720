// Labels of the account view for status texts, security events and devices.

const statusLabels: readonly [readonly string[], string][] = [
  [['active', 'enabled', 'ok'], 'Aktiv'],
  [['suspended', 'blocked', 'disabled'], 'Eingeschränkt'],
  [['pending', 'new'], 'In Bearbeitung'],
  [['closed', 'terminated'], 'Beendet'],
];

/** An account or customer status in German; unknown values are shown as they are. */
export function accountStatusLabel(status: string | null | undefined): string {
  const text = status ?? '';
  if (text === '') return '—';
  const lower = text.toLowerCase();
  return statusLabels.find(([values]) => values.includes(lower))?.[1] ?? text;
}

/** What a security event was about, from its type text. */
export function securityEventLabel(type: string | null | undefined): string {
  const lower = (type ?? '').toLowerCase();
  const has = (part: string) => lower.includes(part);
  if (has('login') && has('fail')) return 'Fehlgeschlagene Anmeldung';
  if (has('login') || has('signin') || has('auth')) return 'Anmeldung';
  if (has('password')) return 'Passwort geändert';
  if (has('session') && has('revoke')) return 'Gerät abgemeldet';
  return 'Kontoaktivität';
}

const devices: readonly [readonly string[], string][] = [
  [['iphone'], 'iPhone'],
  [['ipad'], 'iPad'],
  [['android'], 'Android-Gerät'],
  [['windows'], 'Windows-Gerät'],
  [['macintosh', 'mac os'], 'Mac'],
  [['linux'], 'Linux-Gerät'],
];

/** The kind of device a user agent names. */
export function deviceLabel(userAgent: string | null | undefined): string {
  const lower = (userAgent ?? '').toLowerCase();
  return (
    devices.find(([parts]) => parts.some((part) => lower.includes(part)))?.[1] ??
    'Gerät nicht erkannt'
  );
}
