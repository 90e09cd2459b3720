import { useCallback, useEffect, useRef, useState } from 'react';
import { friendRequestErrorText } from '../../bridge/errors';
import * as FriendService from '../../bridge/generated/FriendService';
import type { FriendRequest } from '../../bridge/generated/records';
import type { RequestCounts } from './useRequestCounts';

export interface FriendRequests {
  incoming: readonly FriendRequest[];
  outgoing: readonly FriendRequest[];
  /** Until the first answer. */
  loading: boolean;
  error: string;
  /** The friendship whose action runs. */
  busy: string | null;
  accept: (request: FriendRequest) => void;
  /** Declines an incoming or withdraws an outgoing request. */
  remove: (request: FriendRequest) => void;
}

/**
 * Both request lists, read when the dialog opens and again whenever a count
 * changes; accepting, declining and withdrawing read them again and report
 * the change.
 */
export function useFriendRequests(counts: RequestCounts, onChanged: () => void): FriendRequests {
  const [lists, setLists] = useState<{ incoming: FriendRequest[]; outgoing: FriendRequest[] }>({
    incoming: [],
    outgoing: [],
  });
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState('');
  const [busy, setBusy] = useState<string | null>(null);

  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const load = useCallback(
    () =>
      Promise.all([FriendService.Requests('incoming'), FriendService.Requests('outgoing')]).then(
        ([incoming, outgoing]) => {
          if (!mounted.current) return;
          setLists({ incoming, outgoing });
          setLoading(false);
        },
        (failure: unknown) => {
          if (!mounted.current) return;
          setError(friendRequestErrorText(failure));
          setLoading(false);
        },
      ),
    [],
  );

  useEffect(() => {
    void load();
  }, [load, counts.incoming, counts.outgoing]);

  const act = (request: FriendRequest, action: (friendshipId: string) => Promise<void>) => {
    const id = request.friendship_id;
    setBusy(id);
    setError('');
    action(id)
      .then(async () => {
        await load();
        if (mounted.current) onChanged();
      })
      .catch((failure: unknown) => mounted.current && setError(friendRequestErrorText(failure)))
      .finally(() => mounted.current && setBusy((current) => (current === id ? null : current)));
  };

  return {
    incoming: lists.incoming,
    outgoing: lists.outgoing,
    loading,
    error,
    busy,
    accept: (request) => act(request, FriendService.AcceptRequest),
    remove: (request) => act(request, FriendService.DeleteRequest),
  };
}
