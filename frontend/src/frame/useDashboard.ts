import { useCallback, useEffect, useState } from 'react';
import * as DashboardService from '../bridge/generated/DashboardService';
import {
  DashboardData,
  type DashboardServer,
  type FriendSummary,
  type GameserverSummary,
  type RealtimeSnapshot,
} from '../bridge/generated/records';
import { unlessChanged } from '../bridge/unlessChanged';

export const dashboardErrorText =
  'Einige Informationen konnten gerade nicht geladen werden. Bitte versuche es erneut.';

export interface Dashboard {
  dashboard: DashboardData | null;
  loading: boolean;
  error: string;
  reload: () => void;
  applySnapshot: (snapshot: RealtimeSnapshot) => void;
  replaceFriends: (friends: FriendSummary[]) => void;
  mergeServers: (servers: readonly GameserverSummary[]) => void;
}

// What a fresh server list may change on the dashboard's servers; the
// dashboard's own extras (game, metrics, connection) stay.
function mergedServer(known: DashboardServer, listed: GameserverSummary): DashboardServer {
  return {
    ...known,
    name: listed.name,
    region: listed.region,
    desired_state: listed.desired_state,
    observed_state: listed.observed_state,
    online: listed.online,
    last_observed_at: listed.last_observed_at,
    updated_at: listed.updated_at,
  };
}

/** The overview data of the main window, kept current by realtime snapshots. */
// The snapshot's friends and own presence in the dashboard; the dashboard
// itself when they are what it holds already, so nothing renders again.
function withPresence(current: DashboardData, snapshot: RealtimeSnapshot): DashboardData {
  const friends = unlessChanged(current.friends, snapshot.friends);
  const selfPresence = unlessChanged(current.self_presence, snapshot.self_presence);
  return friends === current.friends && selfPresence === current.self_presence
    ? current
    : { ...current, friends, self_presence: selfPresence };
}

export function useDashboard(): Dashboard {
  const [dashboard, setDashboard] = useState<DashboardData | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState('');

  const load = useCallback(() => {
    DashboardService.Load().then(
      (next) => {
        setDashboard(next);
        setError('');
        setLoading(false);
      },
      () => {
        setError(dashboardErrorText);
        setLoading(false);
      },
    );
  }, []);

  useEffect(load, [load]);

  const reload = useCallback(() => {
    setLoading(true);
    load();
  }, [load]);

  const applySnapshot = useCallback((snapshot: RealtimeSnapshot) => {
    setDashboard((current) =>
      current
        ? withPresence(current, snapshot)
        : DashboardData.createFrom({
            servers: [],
            games: [],
            announcements: [],
            friends: snapshot.friends,
            self_presence: snapshot.self_presence,
            wallet: null,
            billing: null,
            loaded_at: snapshot.generated_at,
          }),
    );
  }, []);

  const replaceFriends = useCallback((friends: FriendSummary[]) => {
    setDashboard((current) => (current ? { ...current, friends } : current));
  }, []);

  const mergeServers = useCallback((listed: readonly GameserverSummary[]) => {
    setDashboard((current) => {
      if (!current) return current;
      const byId = new Map(listed.map((server) => [server.id, server]));
      let changed = false;
      const servers = current.servers.map((known) => {
        const update = byId.get(known.id);
        if (!update) return known;
        const next = mergedServer(known, update);
        changed ||= JSON.stringify(next) !== JSON.stringify(known);
        return next;
      });
      return changed ? { ...current, servers } : current;
    });
  }, []);

  return { dashboard, loading, error, reload, applySnapshot, replaceFriends, mergeServers };
}
