import { describe, expect, it } from 'vitest';
import { FriendSummary } from '../../bridge/generated/records';
import {
  friendCategory,
  friendDotTone,
  friendPresenceLabel,
  friendWindowCategory,
  friendWindowDotTone,
  friendWindowPresenceLabel,
  ownWindowStatus,
} from './presence';
import { requestTimeLabel } from './requestTime';

const now = Date.parse('2026-12-13T12:00:00Z');
const ago = (ms: number) => new Date(now - ms).toISOString();
const minute = 60_000;

function friend(presence: Record<string, unknown> | null) {
  return FriendSummary.createFrom({ user_id: 'usr_x', display_name: 'Alex', presence });
}

// status, last seen, activity → page: category, label, dot; window: category, label, dot
const cases: [string, Record<string, unknown> | null, string[]][] = [
  ['online', { status: 'online' }, ['online', 'Online', 'online', 'online', 'Online', 'online']],
  [
    'capital Offline: signed off on the page, visibly online in the window',
    { status: 'Offline', last_seen_at: ago(30_000) },
    ['offline', 'Offline vor 1 Min.', 'offline', 'online', 'Online', 'online'],
  ],
  [
    'offline 30 s ago counts one minute on both views',
    { status: 'offline', last_seen_at: ago(30_000) },
    [
      'offline',
      'Offline vor 1 Min.',
      'offline',
      'offline',
      'Zuletzt online: vor 1 Min.',
      'offline',
    ],
  ],
  [
    'offline 59 minutes ago',
    { status: 'offline', last_seen_at: ago(59 * minute) },
    [
      'offline',
      'Offline vor 59 Min.',
      'offline',
      'offline',
      'Zuletzt online: vor 59 Min.',
      'offline',
    ],
  ],
  [
    'offline one hour ago',
    { status: 'offline', last_seen_at: ago(60 * minute) },
    [
      'offline',
      'Offline vor 1 Std.',
      'offline',
      'offline',
      'Zuletzt online: vor 1 Std.',
      'offline',
    ],
  ],
  [
    'offline 50 hours ago',
    { status: 'offline', last_seen_at: ago(50 * 60 * minute) },
    ['offline', 'Offline vor 2 Tg.', 'offline', 'offline', 'Zuletzt online: vor 2 Tg.', 'offline'],
  ],
  [
    'last seen in the future still says one minute',
    { status: 'offline', last_seen_at: ago(-5 * minute) },
    [
      'offline',
      'Offline vor 1 Min.',
      'offline',
      'offline',
      'Zuletzt online: vor 1 Min.',
      'offline',
    ],
  ],
  [
    'unreadable last seen',
    { status: 'offline', last_seen_at: 'gestern' },
    ['offline', 'Offline', 'offline', 'offline', 'Offline', 'offline'],
  ],
  [
    'invisible without last seen',
    { status: 'invisible' },
    ['offline', 'Offline', 'offline', 'offline', 'Offline', 'offline'],
  ],
  ['no presence at all', null, ['offline', 'Offline', 'offline', 'offline', 'Offline', 'offline']],
  [
    'voice with a game name is voice, not game',
    { status: 'online', activity: { type: 'voice', game_name: 'Valheim' } },
    ['voice', 'In Chorvane', 'online', 'voice', 'In Chorvane', 'online'],
  ],
  [
    'voice activity named in capitals',
    { status: 'away', activity: { type: 'Chorvane_Channel' } },
    ['voice', 'In Chorvane', 'away', 'voice', 'In Chorvane', 'away'],
  ],
  [
    'busy in a game',
    { status: 'busy', activity: { type: 'playing', game_name: 'Counter-Strike 2' } },
    ['game', 'Spielt Counter-Strike 2', 'busy', 'game', 'Spielt Counter-Strike 2', 'busy'],
  ],
  ['away', { status: 'away' }, ['online', 'Abwesend', 'away', 'online', 'Abwesend', 'away']],
  [
    'capital AWAY: lower-cased on the page, as received in the window',
    { status: 'AWAY' },
    ['online', 'Abwesend', 'away', 'online', 'Online', 'online'],
  ],
  [
    'signed off with a game left over',
    { status: 'offline', activity: { type: 'playing', game_name: 'Valheim' } },
    ['offline', 'Spielt Valheim', 'offline', 'game', 'Spielt Valheim', 'offline'],
  ],
];

describe('presence rules', () => {
  it.each(cases)('%s', (_, presence, expected) => {
    const f = friend(presence);
    expect([
      friendCategory(f),
      friendPresenceLabel(f, now),
      friendDotTone(f),
      friendWindowCategory(f),
      friendWindowPresenceLabel(f, now),
      friendWindowDotTone(f),
    ]).toEqual(expected);
  });

  it('reads a friend straight from an event, without record defaults', () => {
    const raw = { user_id: 'usr_y', presence: { activity: { game_name: 'Factorio' } } };
    const f = raw as unknown as FriendSummary;
    expect(friendCategory(f)).toBe('offline');
    expect(friendWindowCategory(f)).toBe('game');
  });
});

describe('own status in the friends window', () => {
  it.each([
    ['away', 'Abwesend', 'away'],
    ['busy', 'Beschäftigt', 'busy'],
    ['invisible', 'Unsichtbar', 'offline'],
    ['offline', 'Offline', 'offline'],
    ['online', 'Online', 'online'],
    ['', 'Online', 'online'],
  ])('%s', (status, label, tone) => {
    expect(ownWindowStatus({ status })).toEqual({ label, tone });
  });

  it('is online before any snapshot', () => {
    expect(ownWindowStatus(null)).toEqual({ label: 'Online', tone: 'online' });
  });
});

describe('request time', () => {
  it('shows date and time, or "Ausstehend" when the time does not parse', () => {
    expect(requestTimeLabel('2026-12-13T14:05:00')).toBe('13.12.2026, 14:05');
    expect(requestTimeLabel('bald')).toBe('Ausstehend');
    expect(requestTimeLabel('')).toBe('Ausstehend');
  });
});
