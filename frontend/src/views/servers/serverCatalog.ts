import type { DashboardServer, GameserverSummary } from '../../bridge/generated/records';
import { serverStatus, type ServerState } from '../../format/serverStatus';

/** A server as the page lists it: what `List` returns, or the dashboard's record before that. */
export type ListedServer = GameserverSummary | DashboardServer;

export type ServerFilter = 'all' | 'online' | 'stopped';

export const serverFilters: { id: ServerFilter; label: string }[] = [
  { id: 'all', label: 'Alle' },
  { id: 'online', label: 'Online' },
  { id: 'stopped', label: 'Gestoppt' },
];

/** What the dashboard knows about a server's look and players. */
export interface ServerVisual {
  coverUrl: string;
  iconUrl: string;
  gameLabel: string;
  playersCurrent: number | null;
  playersMax: number | null;
}

const asNumber = (value: unknown) => (typeof value === 'number' ? value : null);

/** Looks up cover, icon, game label and players among the dashboard's servers. */
export function serverVisual(
  server: { id: string; game_type: string },
  initial: readonly DashboardServer[],
): ServerVisual {
  const known = initial.find((candidate) => candidate.id === server.id);
  const game = known?.game;
  return {
    coverUrl: game?.cover_url ?? '',
    iconUrl: game?.icon_url ?? '',
    gameLabel: game?.short_name || game?.name || server.game_type,
    playersCurrent: asNumber(known?.runtime_metrics?.players_current),
    playersMax: asNumber(known?.runtime_metrics?.players_max),
  };
}

function matchesFilter(server: ServerState, filter: ServerFilter): boolean {
  if (filter === 'all') return true;
  return serverStatus(server).tone === filter;
}

/** The servers shown for a filter and search text, in list order. */
export function filterServers<T extends ListedServer>(
  servers: readonly T[],
  filter: ServerFilter,
  search: string,
): T[] {
  const needle = search.trim().toLowerCase();
  return servers.filter((server) => {
    if (!matchesFilter(server, filter)) return false;
    if (!needle) return true;
    return [server.name, server.game_type, server.region?.label ?? ''].some((text) =>
      text.toLowerCase().includes(needle),
    );
  });
}

/** How many servers each filter keeps, counted over all servers. */
export function filterCounts(servers: readonly ServerState[]): Record<ServerFilter, number> {
  return {
    all: servers.length,
    online: servers.filter((server) => matchesFilter(server, 'online')).length,
    stopped: servers.filter((server) => matchesFilter(server, 'stopped')).length,
  };
}

/** "3 / 10 Spieler", or the unknown text when the dashboard has no player count. */
export function playersText(visual: ServerVisual): string {
  if (visual.playersCurrent === null) return 'Spielerstatus nicht verfügbar';
  const max = visual.playersMax === null ? '' : ` / ${visual.playersMax}`;
  return `${visual.playersCurrent}${max} Spieler`;
}

export function regionLabel(server: { region?: { label?: string } | null }): string {
  return server.region?.label || 'Region nicht hinterlegt';
}
