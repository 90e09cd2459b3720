export type PresenceTone = 'online' | 'away' | 'busy' | 'offline';

export interface PresenceLabel {
  label: string;
  tone: PresenceTone;
}

const presenceLabels: Record<string, PresenceLabel> = {
  online: { label: 'Online', tone: 'online' },
  away: { label: 'Abwesend', tone: 'away' },
  busy: { label: 'Beschäftigt', tone: 'busy' },
  invisible: { label: 'Unsichtbar', tone: 'offline' },
  offline: { label: 'Offline', tone: 'offline' },
};

/** The signed-in user's own presence; an unknown state still means the session is connected. */
export function ownPresenceLabel(
  presence: { status?: string | null } | null | undefined,
): PresenceLabel {
  const status = presence?.status ?? '';
  return Object.hasOwn(presenceLabels, status)
    ? presenceLabels[status]
    : { label: 'Verbunden', tone: 'online' };
}
