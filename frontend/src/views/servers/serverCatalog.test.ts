import { DashboardServer, GameserverSummary } from '../../bridge/generated/records';
import {
  filterCounts,
  filterServers,
  playersText,
  serverVisual,
  type ServerFilter,
} from './serverCatalog';

const summary = (id: string, fields: Record<string, unknown>) =>
  GameserverSummary.createFrom({ id, name: id, game_type: 'valheim', ...fields });

const servers = [
  summary('Nordwacht', { online: true, region: { label: 'Frankfurt' } }),
  summary('Bauwelt', { game_type: 'minecraft', observed_state: 'stopped' }),
  summary('Kaserne', { observed_state: 'stopping', region: { label: 'Nürnberg' } }),
  summary('Testlauf', { observed_state: 'failed' }),
  summary('Abend', { observed_state: 'RUNNING' }),
];

const names = (list: GameserverSummary[]) => list.map((server) => server.name);

describe('server catalogue', () => {
  it.each<[ServerFilter, string, string[]]>([
    ['all', '', ['Nordwacht', 'Bauwelt', 'Kaserne', 'Testlauf', 'Abend']],
    ['online', '', ['Nordwacht', 'Abend']],
    ['stopped', '', ['Bauwelt']],
    ['all', '  MINE ', ['Bauwelt']],
    ['all', 'nürn', ['Kaserne']],
    ['online', 'frank', ['Nordwacht']],
    ['stopped', 'frank', []],
  ])('filter %s with search %j', (filter, search, expected) => {
    expect(names(filterServers(servers, filter, search))).toEqual(expected);
  });

  it('counts each filter over all servers; starting, stopping and failed only under all', () => {
    expect(filterCounts(servers)).toEqual({ all: 5, online: 2, stopped: 1 });
  });

  it('takes the look and players from the dashboard and falls back to the game type', () => {
    const initial = [
      DashboardServer.createFrom({
        id: 'Nordwacht',
        game: { name: 'Valheim', short_name: '', icon_url: '/i.png', cover_url: '/c.jpg' },
        runtime_metrics: { players_current: 3, players_max: 10 },
      }),
    ];
    const known = serverVisual(servers[0], initial);
    expect(known).toEqual({
      coverUrl: '/c.jpg',
      iconUrl: '/i.png',
      gameLabel: 'Valheim',
      playersCurrent: 3,
      playersMax: 10,
    });
    expect(playersText(known)).toBe('3 / 10 Spieler');
    const unknown = serverVisual(servers[1], initial);
    expect(unknown.gameLabel).toBe('minecraft');
    expect(unknown.coverUrl).toBe('');
    expect(playersText(unknown)).toBe('Spielerstatus nicht verfügbar');
    expect(playersText({ ...known, playersMax: null })).toBe('3 Spieler');
  });
});
