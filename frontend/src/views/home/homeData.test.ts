import { describe, expect, it } from 'vitest';
import { DashboardData, FriendSummary, GameMetadata } from '../../bridge/generated/records';
import { friendActivity, friendName, gameTileName, homeData } from './homeData';

const friend = (id: string, status: string | null, activity: object | null = null) =>
  FriendSummary.createFrom({
    user_id: id,
    presence: status === null ? null : { status, activity },
  });

const game = { type: 'game', game_name: 'Valheim' };

describe('homeData', () => {
  it('takes the first four servers, five announcements and five active games', () => {
    const data = homeData(
      DashboardData.createFrom({
        servers: Array.from({ length: 7 }, (_, i) => ({ id: `s${i}`, online: i % 2 === 0 })),
        announcements: Array.from({ length: 6 }, (_, i) => ({ id: `a${i}` })),
        games: Array.from({ length: 8 }, (_, i) => ({ game_id: `g${i}`, active: i !== 1 })),
      }),
    );
    expect(data.servers.map((server) => server.id)).toEqual(['s0', 's1', 's2', 's3']);
    expect(data.onlineServers).toBe(4);
    expect(data.announcements).toHaveLength(5);
    expect(data.games.map((g) => g.game_id)).toEqual(['g0', 'g2', 'g3', 'g4', 'g5']);
  });

  it('counts visibly present friends as online and playing ones as active', () => {
    const data = homeData(
      DashboardData.createFrom({
        friends: [
          friend('online', 'online'),
          friend('away', 'Away'),
          friend('offline', 'offline'),
          friend('hidden-player', 'invisible', game),
          friend('no-presence', null),
          friend('blank', ''),
          friend('offline-player', 'offline', game),
        ],
      }),
    );
    expect(data.onlineFriends).toBe(2);
    expect(data.activeFriends.map((f) => f.user_id)).toEqual([
      'online',
      'away',
      'hidden-player',
      'offline-player',
    ]);
  });

  it('keeps at most six active friends in the dashboard order', () => {
    const friends = Array.from({ length: 8 }, (_, i) => friend(`f${i}`, 'online'));
    expect(
      homeData(DashboardData.createFrom({ friends })).activeFriends.map((f) => f.user_id),
    ).toEqual(['f0', 'f1', 'f2', 'f3', 'f4', 'f5']);
  });

  it('is empty without a dashboard', () => {
    expect(homeData(null)).toEqual({
      servers: [],
      announcements: [],
      games: [],
      onlineServers: 0,
      onlineFriends: 0,
      activeFriends: [],
    });
  });
});

describe('friend lines', () => {
  it.each([
    [{ display_name: ' Mira ', username: 'mira' }, 'Mira'],
    [{ display_name: '  ', username: ' mira_k ' }, 'mira_k'],
    [{ display_name: null, username: null }, 'Halvenkor Freund'],
  ])('name of %j is %s', (fields, name) => {
    expect(friendName(FriendSummary.createFrom(fields))).toBe(name);
  });

  it.each([
    [
      { type: 'game', game_name: 'Valheim', server_name: 'Nordwind' },
      'SPIELT',
      'Valheim · Nordwind',
    ],
    [{ type: 'game', game_name: 'Valheim' }, 'SPIELT', 'Valheim'],
    [{ type: 'game', game_name: '', server_name: 'Nordwind' }, 'SPIELT', 'Ein Spiel · Nordwind'],
    [{ type: 'listening' }, 'ONLINE', 'In Tavonix verfügbar'],
    [null, 'ONLINE', 'In Tavonix verfügbar'],
  ])('activity %j → %s %s', (activity, tag, line) => {
    expect(friendActivity(friend('f', 'online', activity))).toEqual({ tag, line });
  });

  it('names a game tile by its trimmed short name, else its name', () => {
    expect(gameTileName(GameMetadata.createFrom({ short_name: ' MC ', name: 'Minecraft' }))).toBe(
      'MC',
    );
    expect(gameTileName(GameMetadata.createFrom({ short_name: ' ', name: 'Minecraft' }))).toBe(
      'Minecraft',
    );
  });
});
