import { useCallback, useEffect, useState } from 'react';
import * as DashboardService from '../bridge/generated/DashboardService';
import {
  DashboardData,
  type FriendSummary,
  type RealtimeSnapshot,
} from '../bridge/generated/records';

export const dashboardErrorText =
  'Einige Informationen konnten gerade nicht geladen werden. Bitte versuche es erneut.';

export interface Dashboard {
  dashboard: DashboardData | null;
  loading: boolean;
  error: string;
  reload: () => void;
  applySnapshot: (snapshot: RealtimeSnapshot) => void;
  replaceFriends: (friends: FriendSummary[]) => void;
}

/** The overview data of the main window, kept current by realtime snapshots. */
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
        ? { ...current, friends: snapshot.friends, self_presence: snapshot.self_presence }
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

  return { dashboard, loading, error, reload, applySnapshot, replaceFriends };
}
