import { useCallback, useEffect, useRef, useState } from 'react';
import * as NotificationService from '../../bridge/generated/NotificationService';
import { NotificationInbox } from '../../bridge/generated/records';
import { onEvent } from '../../bridge/runtime';
import { unlessChanged } from '../../bridge/unlessChanged';
import { emptyInbox, markedAllRead, markedRead, withoutItem } from './inbox';

export const inboxLoadFailed = 'Benachrichtigungen konnten nicht geladen werden.';

const listLimit = 100;

export interface NotificationCentre {
  inbox: NotificationInbox;
  loading: boolean;
  error: string;
  load: () => void;
  open: (id: string) => void;
  markAllRead: () => void;
  remove: (id: string) => void;
}

/**
 * The account's stored notices, kept current by the notification service's
 * events; changes show at once and a failed call reloads the whole inbox.
 */
export function useNotificationCentre(): NotificationCentre {
  const [inbox, setInbox] = useState<NotificationInbox>(emptyInbox);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState('');
  const mounted = useRef(true);
  // Read by the change handlers, so a click right after an event sees that event's inbox.
  const current = useRef(inbox);
  const store = useCallback((next: NotificationInbox) => {
    current.current = unlessChanged(current.current, next);
    setInbox(current.current);
  }, []);

  const fetchInbox = useCallback(
    () =>
      NotificationService.List(listLimit, false).then(
        (next) => {
          if (!mounted.current) return;
          store(next);
          setLoading(false);
        },
        () => {
          if (!mounted.current) return;
          setError(inboxLoadFailed);
          setLoading(false);
        },
      ),
    [store],
  );

  useEffect(() => {
    mounted.current = true;
    const off = onEvent('tavonix:notifications:changed', (data) => {
      if (mounted.current) store(NotificationInbox.createFrom(data));
    });
    void fetchInbox();
    return () => {
      mounted.current = false;
      off();
    };
  }, [fetchInbox, store]);

  const load = useCallback(() => {
    setLoading(true);
    setError('');
    void fetchInbox();
  }, [fetchInbox]);

  const change = useCallback(
    (next: NotificationInbox, call: () => Promise<void>) => {
      if (next === current.current) return;
      store(next);
      call().catch(() => mounted.current && load());
    },
    [store, load],
  );

  const open = useCallback(
    (id: string) => change(markedRead(current.current, id), () => NotificationService.MarkRead(id)),
    [change],
  );
  const markAllRead = useCallback(
    () => change(markedAllRead(current.current), () => NotificationService.MarkAllRead()),
    [change],
  );
  const remove = useCallback(
    (id: string) => change(withoutItem(current.current, id), () => NotificationService.Delete(id)),
    [change],
  );

  return { inbox, loading, error, load, open, markAllRead, remove };
}
