import { tradeFairUrl } from '../../bridge/buildSettings';
import type {
  DashboardData,
  DashboardServer,
  FriendSummary,
  GameMetadata,
  Announcement,
} from '../../bridge/generated/records';
import { visiblyOnline } from '../friends/presence';

function playing(friend: FriendSummary): boolean {
  return friend.presence?.activity?.type === 'game';
}

export interface HomeData {
  servers: DashboardServer[];
  announcements: Announcement[];
  games: GameMetadata[];
  onlineServers: number;
  onlineFriends: number;
  activeFriends: FriendSummary[];
}

/** What the home view shows of the dashboard. */
export function homeData(dashboard: DashboardData | null): HomeData {
  const servers = dashboard?.servers ?? [];
  const friends = dashboard?.friends ?? [];
  return {
    servers: servers.slice(0, 4),
    announcements: (dashboard?.announcements ?? []).slice(0, 5),
    games: (dashboard?.games ?? []).filter((game) => game.active).slice(0, 5),
    onlineServers: servers.filter((server) => server.online).length,
    onlineFriends: friends.filter(visiblyOnline).length,
    activeFriends: friends.filter((friend) => playing(friend) || visiblyOnline(friend)).slice(0, 6),
  };
}

export function friendName(friend: FriendSummary): string {
  return friend.display_name?.trim() || friend.username?.trim() || 'Halvenkor Freund';
}

export interface FriendActivity {
  tag: 'SPIELT' | 'ONLINE';
  line: string;
}

export function friendActivity(friend: FriendSummary): FriendActivity {
  const activity = friend.presence?.activity;
  if (activity?.type !== 'game') return { tag: 'ONLINE', line: 'In Tavonix verfügbar' };
  const game = activity.game_name || 'Ein Spiel';
  return { tag: 'SPIELT', line: activity.server_name ? `${game} · ${activity.server_name}` : game };
}

export function gameTileName(game: GameMetadata): string {
  return game.short_name?.trim() || game.name;
}

/** The trade-fair page as the banner shows it: without scheme and trailing slash. */
export const tradeFairAddress = tradeFairUrl.replace(/^[a-z]+:\/\//i, '').replace(/\/+$/, '');
