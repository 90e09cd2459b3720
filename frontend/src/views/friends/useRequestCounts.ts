import { useCallback, useEffect, useState } from 'react';
import * as FriendService from '../../bridge/generated/FriendService';
import type { FriendRequestCounts } from '../../bridge/generated/records';
import { onEvent } from '../../bridge/runtime';
import { unlessChanged } from '../../bridge/unlessChanged';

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
  const store = useCallback(
    (next: RequestCounts) => setCounts((held) => unlessChanged(held, next)),
    [],
  );

  const refresh = useCallback(() => {
    FriendService.RequestCounts().then(
      (next) => store({ incoming: next.incoming, outgoing: next.outgoing }),
      () => undefined,
    );
  }, [store]);

  useEffect(() => {
    refresh();
    const timer = window.setInterval(refresh, countsRefreshMs);
    const off = onEvent('tavonix:friends:request-counts', (data) => {
      const next = data as Partial<FriendRequestCounts>;
      store({ incoming: next.incoming ?? 0, outgoing: next.outgoing ?? 0 });
    });
    return () => {
      window.clearInterval(timer);
      off();
    };
  }, [refresh, store]);

  return [counts, refresh];
}
