import { useCallback, useEffect, useRef, useState } from 'react';
import * as FriendService from '../../bridge/generated/FriendService';
import type { FriendSummary, Presence, RealtimeSnapshot } from '../../bridge/generated/records';
import { useRealtimeSync } from '../../bridge/realtime';
import { unlessChanged } from '../../bridge/unlessChanged';
import type { ChatTarget } from './chatTarget';
import { friendFromNotice } from './friendLists';
import { useIncomingMessages } from './useIncomingMessages';
import { useRequestCounts, type RequestCounts } from './useRequestCounts';

const windowListErrorText = 'Freundesliste konnte nicht geladen werden.';

export interface FriendsWindowState {
  friends: readonly FriendSummary[];
  selfPresence: Presence | null;
  loading: boolean;
  error: string;
  realtimeState: string;
  counts: RequestCounts;
  reload: () => void;
  /** After the requests dialog changed something. */
  requestsChanged: () => void;
  chat: ChatTarget | null;
  openChat: (friend: FriendSummary) => void;
  closeChat: () => void;
}

/** The friends window's data: its own list, the own presence, the counts and the chat. */
export function useFriendsWindow(): FriendsWindowState {
  const [friends, setFriends] = useState<readonly FriendSummary[]>([]);
  const [selfPresence, setSelfPresence] = useState<Presence | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState('');
  const [chat, setChat] = useState<ChatTarget | null>(null);
  const [counts, refreshCounts] = useRequestCounts();

  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const fetchList = useCallback(() => {
    FriendService.List().then(
      (next) => {
        if (!mounted.current) return;
        setFriends(next);
        setLoading(false);
      },
      () => {
        if (!mounted.current) return;
        setError(windowListErrorText);
        setLoading(false);
      },
    );
  }, []);

  useEffect(fetchList, [fetchList]);

  const reload = useCallback(() => {
    setLoading(true);
    setError('');
    fetchList();
  }, [fetchList]);

  const realtime = useRealtimeSync((snapshot: RealtimeSnapshot) => {
    setFriends((held) => unlessChanged(held, snapshot.friends ?? []));
    setSelfPresence((held) => unlessChanged(held, snapshot.self_presence ?? null));
    setLoading(false);
    setError('');
    refreshCounts();
  });

  // The window talks to anyone who writes, friend or not.
  useIncomingMessages((notice) => {
    const friend = friends.find((known) => known.user_id === notice.other.user_id);
    setChat({ friend: friend ?? friendFromNotice(notice), focus: false });
  });

  const requestsChanged = useCallback(() => {
    fetchList();
    refreshCounts();
  }, [fetchList, refreshCounts]);

  return {
    friends,
    selfPresence,
    loading,
    error,
    realtimeState: realtime.state,
    counts,
    reload,
    requestsChanged,
    chat,
    openChat: (friend) => setChat({ friend, focus: true }),
    closeChat: () => setChat(null),
  };
}
