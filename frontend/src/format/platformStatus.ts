type Text = string | null | undefined;

export type PlatformTone = 'online' | 'pending' | 'error' | 'stopped';

const healthy = new Set(['operational', 'ok', 'online', 'healthy']);
const impaired = new Set(['degraded', 'maintenance', 'warning']);
const broken = new Set(['outage', 'down', 'offline', 'error']);

const lower = (value: Text) => (value ?? '').toLowerCase();

/** The tone of a platform or component status. */
export function statusTone(status: Text): PlatformTone {
  const value = lower(status);
  if (healthy.has(value)) return 'online';
  if (impaired.has(value)) return 'pending';
  if (broken.has(value)) return 'error';
  return 'stopped';
}

/** The German name of a platform or component status; unknown ones are shown as they came. */
export function statusLabel(status: Text): string {
  const value = lower(status);
  if (healthy.has(value)) return 'Alles läuft';
  if (value === 'degraded' || value === 'warning') return 'Eingeschränkt';
  if (value === 'maintenance') return 'Wartung';
  if (broken.has(value)) return 'Störung';
  return status || 'Unbekannt';
}
