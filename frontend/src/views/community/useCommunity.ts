import { useCallback, useEffect, useRef, useState } from 'react';
import * as DashboardService from '../../bridge/generated/DashboardService';
import type {
  Announcement,
  PlatformStatus,
  PlatformStatusHistory,
} from '../../bridge/generated/records';

export const communityLoadFailed =
  'Einige Community-Informationen konnten gerade nicht geladen werden.';

const pollMs = 30_000;
const historyHours = 24;

export interface Community {
  status: PlatformStatus | null;
  history: PlatformStatusHistory | null;
  announcements: readonly Announcement[];
  loading: boolean;
  error: string;
  reload: () => void;
}

/**
 * The platform status, its history and the announcements; the status alone
 * is read again every 30 seconds while the view is shown.
 */
export function useCommunity(initialAnnouncements: readonly Announcement[]): Community {
  const [status, setStatus] = useState<PlatformStatus | null>(null);
  const [history, setHistory] = useState<PlatformStatusHistory | null>(null);
  const [announcements, setAnnouncements] = useState(initialAnnouncements);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState('');
  const mounted = useRef(true);

  // All three or nothing: a partial answer keeps what was shown before.
  const fetchAll = useCallback(
    () =>
      Promise.all([
        DashboardService.PlatformStatus(),
        DashboardService.PlatformStatusHistory(historyHours),
        DashboardService.Announcements(),
      ]).then(
        ([nextStatus, nextHistory, nextAnnouncements]) => {
          if (!mounted.current) return;
          setStatus(nextStatus);
          setHistory(nextHistory);
          setAnnouncements(nextAnnouncements);
          setError('');
          setLoading(false);
        },
        () => {
          if (!mounted.current) return;
          setError(communityLoadFailed);
          setLoading(false);
        },
      ),
    [],
  );

  useEffect(() => {
    mounted.current = true;
    void fetchAll();
    const poll = window.setInterval(() => {
      DashboardService.PlatformStatus().then(
        (next) => mounted.current && setStatus(next),
        () => undefined,
      );
    }, pollMs);
    return () => {
      mounted.current = false;
      window.clearInterval(poll);
    };
  }, [fetchAll]);

  const reload = useCallback(() => {
    setLoading(true);
    void fetchAll();
  }, [fetchAll]);

  return { status, history, announcements, loading, error, reload };
}
