import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { serverErrorText } from '../../bridge/errors';
import type {
  DashboardServer,
  GameserverDetail,
  GameserverSummary,
} from '../../bridge/generated/records';
import * as ServerService from '../../bridge/generated/ServerService';
import { onEvent } from '../../bridge/runtime';
import type { ListedServer } from './serverCatalog';
import type { ServerTabId } from './serverTabs';

// Realtime signals arrive in bursts (an operation ends, a notice follows);
// one quiet refresh per window is enough.
const realtimeRefreshGapMs = 2000;

export interface ServersPage {
  servers: readonly ListedServer[];
  detail: GameserverDetail | null;
  listLoading: boolean;
  detailLoading: boolean;
  error: string;
  tab: ServerTabId;
  setTab: (tab: ServerTabId) => void;
  loadList: () => void;
  retry: () => void;
  detailChanged: () => void;
}

/**
 * The servers page's data: the list (the dashboard's servers until `List`
 * answers), the selected server's detail and the page error. The selection
 * itself belongs to the frame, so the sidebar highlights the same server.
 */
export function useServersPage(
  initialServers: readonly DashboardServer[],
  selectedId: string | null,
  select: (serverId: string | null) => void,
  onListed?: (servers: readonly GameserverSummary[]) => void,
): ServersPage {
  const [listed, setListed] = useState<GameserverSummary[] | null>(null);
  const [storedDetail, setStoredDetail] = useState<GameserverDetail | null>(null);
  // The server whose detail read last ended; until it is the selected one, the detail loads.
  const [detailSettledFor, setDetailSettledFor] = useState<string | null>(null);
  const [listLoading, setListLoading] = useState(true);
  const [error, setError] = useState('');
  // A tab choice holds only for the server it was made on; another server opens on the overview.
  const [tabChoice, setTabChoice] = useState<{ server: string | null; tab: ServerTabId }>({
    server: selectedId,
    tab: 'overview',
  });

  // Answers for a server that is no longer selected are dropped.
  const selectedRef = useRef(selectedId);
  useLayoutEffect(() => {
    selectedRef.current = selectedId;
  });
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const storeList = useCallback(
    (servers: GameserverSummary[]) => {
      setListed(servers);
      onListed?.(servers);
      const current = selectedRef.current;
      if (current && !servers.some((server) => server.id === current)) select(null);
    },
    [select, onListed],
  );

  const fetchList = useCallback(() => {
    ServerService.List().then(
      (servers) => {
        if (!mounted.current) return;
        storeList(servers);
        setListLoading(false);
      },
      (failure: unknown) => {
        if (!mounted.current) return;
        setError(serverErrorText(failure));
        setListLoading(false);
      },
    );
  }, [storeList]);

  const loadList = useCallback(() => {
    setListLoading(true);
    setError('');
    fetchList();
  }, [fetchList]);

  const fetchDetail = useCallback(
    (serverId: string, quiet: boolean): Promise<void> =>
      ServerService.Detail(serverId).then(
        (next) => {
          if (!mounted.current) return;
          if (selectedRef.current === serverId) setStoredDetail(next);
          setDetailSettledFor(serverId);
        },
        (failure: unknown) => {
          if (!mounted.current) return;
          if (!quiet && selectedRef.current === serverId) setError(serverErrorText(failure));
          setDetailSettledFor(serverId);
        },
      ),
    [],
  );

  useEffect(fetchList, [fetchList]);

  useEffect(() => {
    if (selectedId) void fetchDetail(selectedId, false);
  }, [selectedId, fetchDetail]);

  const detailChanged = useCallback(() => {
    const current = selectedRef.current;
    const reload = current ? fetchDetail(current, false) : Promise.resolve();
    void reload.then(() => mounted.current && loadList());
  }, [fetchDetail, loadList]);

  // A realtime signal may mean a server changed state; refresh quietly.
  const lastQuietRefresh = useRef(0);
  useEffect(
    () =>
      onEvent('tavonix:realtime:snapshot', () => {
        const now = Date.now();
        if (now - lastQuietRefresh.current < realtimeRefreshGapMs) return;
        lastQuietRefresh.current = now;
        const current = selectedRef.current;
        if (current) void fetchDetail(current, true);
        ServerService.List().then(
          (servers) => mounted.current && storeList(servers),
          () => undefined,
        );
      }),
    [fetchDetail, storeList],
  );

  const setTab = useCallback(
    (tab: ServerTabId) => setTabChoice({ server: selectedRef.current, tab }),
    [],
  );

  // The error may stem from the detail as well as from the list: both are read again.
  const retry = useCallback(() => {
    setError('');
    const current = selectedRef.current;
    if (current) {
      setDetailSettledFor(null);
      void fetchDetail(current, false);
    }
    loadList();
  }, [fetchDetail, loadList]);

  return {
    servers: listed ?? initialServers,
    detail: selectedId ? storedDetail : null,
    listLoading,
    detailLoading: selectedId !== null && detailSettledFor !== selectedId,
    error,
    tab: tabChoice.server === selectedId ? tabChoice.tab : 'overview',
    setTab,
    loadList,
    retry,
    detailChanged,
  };
}
