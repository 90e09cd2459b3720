import { useCallback, useEffect, useState } from 'react';
import * as FriendService from '../../bridge/generated/FriendService';
import type { FriendRequestCounts } from '../../bridge/generated/records';
import { onEvent } from '../../bridge/runtime';

export interface RequestCounts {
  incoming: number;
  outgoing: number;
}

const countsRefreshMs = 30_000;

/**
 * The friend-request counts: read on mount, every 30 s and on request; the
 * notification loop's counts event replaces them. Failed reads keep the last.
 */
export function useRequestCounts(): [RequestCounts, () => void] {
  const [counts, setCounts] = useState<RequestCounts>({ incoming: 0, outgoing: 0 });

  const refresh = useCallback(() => {
    FriendService.RequestCounts().then(
      (next) => setCounts({ incoming: next.incoming, outgoing: next.outgoing }),
      () => undefined,
    );
  }, []);

  useEffect(() => {
    refresh();
    const timer = window.setInterval(refresh, countsRefreshMs);
    const off = onEvent('tavonix:friends:request-counts', (data) => {
      const next = data as Partial<FriendRequestCounts>;
      setCounts({ incoming: next.incoming ?? 0, outgoing: next.outgoing ?? 0 });
    });
    return () => {
      window.clearInterval(timer);
      off();
    };
  }, [refresh]);

  return [counts, refresh];
}
