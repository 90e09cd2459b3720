import type { FriendSummary } from '../../bridge/generated/records';
import type { PresenceTone } from '../../format/presence';

// Snapshot events arrive unconverted, so members are read as possibly missing.
type FriendLike = Pick<FriendSummary, 'presence'>;

export type FriendCategory = 'online' | 'game' | 'voice' | 'offline';

const minuteMs = 60_000;

function statusOf(friend: FriendLike): string {
  return friend.presence?.status ?? '';
}

function gameName(friend: FriendLike): string {
  return friend.presence?.activity?.game_name ?? '';
}

/** A voice activity, whatever the platform calls it. */
export function isVoiceActivity(activity: { type?: string | null } | null | undefined): boolean {
  const type = (activity?.type ?? '').toLowerCase();
  return type.includes('voice') || type.includes('chorvane');
}

export function inVoice(friend: FriendLike): boolean {
  return isVoiceActivity(friend.presence?.activity);
}

export function inGame(friend: FriendLike): boolean {
  return gameName(friend) !== '' && !inVoice(friend);
}

/** Signed off as the friends page sees it: the status compared lower-cased. */
export function signedOff(friend: FriendLike): boolean {
  const status = statusOf(friend).toLowerCase();
  return status === '' || status === 'offline' || status === 'invisible';
}

/** Online as the friends window sees it: the status compared as received. */
export function visiblyOnline(friend: FriendLike): boolean {
  const status = statusOf(friend);
  return status !== '' && status !== 'offline' && status !== 'invisible';
}

export function friendCategory(friend: FriendLike): FriendCategory {
  if (signedOff(friend)) return 'offline';
  if (inVoice(friend)) return 'voice';
  if (inGame(friend)) return 'game';
  return 'online';
}

export function friendDotTone(friend: FriendLike): PresenceTone {
  const status = statusOf(friend).toLowerCase();
  if (status === 'away') return 'away';
  if (status === 'busy') return 'busy';
  return signedOff(friend) ? 'offline' : 'online';
}

// Whole minutes since a timestamp, never negative; null when it does not parse.
function minutesSince(timestamp: string | null | undefined, now: number): number | null {
  if (!timestamp) return null;
  const time = Date.parse(timestamp);
  if (Number.isNaN(time)) return null;
  return Math.max(0, Math.floor((now - time) / minuteMs));
}

function agoText(minutes: number): string {
  if (minutes < 60) return `${minutes} Min.`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours} Std.`;
  return `${Math.floor(hours / 24)} Tg.`;
}

export function friendPresenceLabel(friend: FriendLike, now: number): string {
  if (inVoice(friend)) return 'In Chorvane';
  if (gameName(friend)) return `Spielt ${gameName(friend)}`;
  const status = statusOf(friend).toLowerCase();
  if (status === 'away') return 'Abwesend';
  if (status === 'busy') return 'Beschäftigt';
  if (status === 'online') return 'Online';
  const minutes = minutesSince(friend.presence?.last_seen_at, now);
  return minutes === null ? 'Offline' : `Offline vor ${agoText(Math.max(1, minutes))}`;
}

export function friendWindowCategory(friend: FriendLike): FriendCategory {
  if (inVoice(friend)) return 'voice';
  if (gameName(friend)) return 'game';
  return visiblyOnline(friend) ? 'online' : 'offline';
}

export function friendWindowPresenceLabel(friend: FriendLike, now: number): string {
  if (inVoice(friend)) return 'In Chorvane';
  if (gameName(friend)) return `Spielt ${gameName(friend)}`;
  if (visiblyOnline(friend)) {
    const status = statusOf(friend);
    if (status === 'away') return 'Abwesend';
    if (status === 'busy') return 'Beschäftigt';
    return 'Online';
  }
  const minutes = minutesSince(friend.presence?.last_seen_at, now);
  return minutes === null ? 'Offline' : `Zuletzt online: vor ${agoText(Math.max(1, minutes))}`;
}

export function friendWindowDotTone(friend: FriendLike): PresenceTone {
  if (!visiblyOnline(friend)) return 'offline';
  const status = statusOf(friend);
  if (status === 'away') return 'away';
  if (status === 'busy') return 'busy';
  return 'online';
}

const ownStatuses: Record<string, { label: string; tone: PresenceTone }> = {
  away: { label: 'Abwesend', tone: 'away' },
  busy: { label: 'Beschäftigt', tone: 'busy' },
  invisible: { label: 'Unsichtbar', tone: 'offline' },
  offline: { label: 'Offline', tone: 'offline' },
};

/** The signed-in user's own status in the friends window's header. */
export function ownWindowStatus(presence: { status?: string | null } | null | undefined): {
  label: string;
  tone: PresenceTone;
} {
  const status = presence?.status ?? '';
  return Object.hasOwn(ownStatuses, status)
    ? ownStatuses[status]
    : { label: 'Online', tone: 'online' };
}
