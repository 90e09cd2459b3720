import { useCallback, useEffect, useRef, useState } from 'react';
import { friendActionErrorText } from '../../bridge/errors';
import * as FriendService from '../../bridge/generated/FriendService';
import type { FriendSummary, RealtimeSnapshot } from '../../bridge/generated/records';
import { useRealtimeSync } from '../../bridge/realtime';
import { keptSelection, type FriendTab } from './friendLists';
import type { ChatTarget } from './chatTarget';
import { useIncomingMessages } from './useIncomingMessages';
import { useRequestCounts, type RequestCounts } from './useRequestCounts';

export type RequestsTab = 'incoming' | 'outgoing';

export interface Confirmation {
  kind: 'remove' | 'block';
  friend: FriendSummary;
  /** Why the last try failed; the page's error line shows it too. */
  error?: string;
}

export interface FriendsPageState {
  friends: readonly FriendSummary[];
  loading: boolean;
  error: string;
  realtimeState: string;
  counts: RequestCounts;
  search: string;
  setSearch: (search: string) => void;
  tab: FriendTab;
  setTab: (tab: FriendTab) => void;
  selectedId: string | null;
  select: (userId: string) => void;
  /** "↻": the list and the counts. */
  refresh: () => void;
  reload: () => void;
  refreshCounts: () => void;
  addOpen: boolean;
  setAddOpen: (open: boolean) => void;
  requestsTab: RequestsTab | null;
  setRequestsTab: (tab: RequestsTab | null) => void;
  confirmation: Confirmation | null;
  setConfirmation: (confirmation: Confirmation | null) => void;
  confirmBusy: boolean;
  confirm: () => void;
  chat: ChatTarget | null;
  openChat: (friend: FriendSummary) => void;
  closeChat: () => void;
}

/**
 * The friends page's state: the frame's friends until a snapshot or a reload
 * brings newer ones, the request counts, the open dialogs and the chat.
 */
export function useFriendsPage(
  input: readonly FriendSummary[],
  onFriendsChanged: (friends: FriendSummary[]) => void,
): FriendsPageState {
  const [friends, setFriends] = useState<readonly FriendSummary[]>(input);
  const [seenInput, setSeenInput] = useState(input);
  const [startedEmpty] = useState(input.length === 0);
  const [loading, setLoading] = useState(startedEmpty);
  const [error, setError] = useState('');
  const [search, setSearch] = useState('');
  const [tab, setTab] = useState<FriendTab>('all');
  const [selectedId, setSelectedId] = useState<string | null>(input[0]?.user_id ?? null);
  const [addOpen, setAddOpen] = useState(false);
  const [requestsTab, setRequestsTab] = useState<RequestsTab | null>(null);
  const [confirmation, setConfirmation] = useState<Confirmation | null>(null);
  const [confirmBusy, setConfirmBusy] = useState(false);
  const [chat, setChat] = useState<ChatTarget | null>(null);
  const [counts, refreshCounts] = useRequestCounts();

  if (input !== seenInput) {
    setSeenInput(input);
    if (input.length > 0) setFriends(input);
  }

  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const store = useCallback(
    (next: FriendSummary[]) => {
      setFriends(next);
      onFriendsChanged(next);
      setSelectedId((selected) => keptSelection(next, selected));
    },
    [onFriendsChanged],
  );

  const fetchList = useCallback(() => {
    FriendService.List().then(
      (next) => {
        if (!mounted.current) return;
        store(next);
        setLoading(false);
      },
      (failure: unknown) => {
        if (!mounted.current) return;
        setError(friendActionErrorText(failure));
        setLoading(false);
      },
    );
  }, [store]);

  // Without friends from the frame the page starts loading; it reads them itself.
  useEffect(() => {
    if (startedEmpty) fetchList();
  }, [startedEmpty, fetchList]);

  const reload = useCallback(() => {
    setLoading(true);
    setError('');
    fetchList();
  }, [fetchList]);

  const realtime = useRealtimeSync((snapshot: RealtimeSnapshot) => {
    store(snapshot.friends ?? []);
    setLoading(false);
    setError('');
    refreshCounts();
  });

  useIncomingMessages((notice) => {
    const friend = friends.find((known) => known.user_id === notice.other.user_id);
    if (friend) setChat({ friend, focus: false });
  });

  const refresh = useCallback(() => {
    reload();
    refreshCounts();
  }, [reload, refreshCounts]);

  const confirm = useCallback(() => {
    if (!confirmation || confirmBusy) return;
    const { kind, friend } = confirmation;
    setConfirmBusy(true);
    setError('');
    const action =
      kind === 'remove'
        ? FriendService.Remove(friend.friendship_id)
        : FriendService.Block(friend.user_id);
    action.then(
      () => {
        if (!mounted.current) return;
        setConfirmBusy(false);
        setConfirmation(null);
        // No chat goes on with someone who is no longer a friend.
        setChat((open) => (open?.friend.user_id === friend.user_id ? null : open));
        reload();
      },
      (failure: unknown) => {
        if (!mounted.current) return;
        const text = friendActionErrorText(failure);
        setConfirmBusy(false);
        setError(text);
        setConfirmation((open) => open && { ...open, error: text });
      },
    );
  }, [confirmation, confirmBusy, reload]);

  return {
    friends,
    loading,
    error,
    realtimeState: realtime.state,
    counts,
    search,
    setSearch,
    tab,
    setTab,
    selectedId,
    select: setSelectedId,
    refresh,
    reload,
    refreshCounts,
    addOpen,
    setAddOpen,
    requestsTab,
    setRequestsTab,
    confirmation,
    setConfirmation,
    confirmBusy,
    confirm,
    chat,
    openChat: (friend) => setChat({ friend, focus: true }),
    closeChat: () => setChat(null),
  };
}
