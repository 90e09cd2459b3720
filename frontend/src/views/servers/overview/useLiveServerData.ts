import { useCallback, useEffect, useRef, useState } from 'react';
import {
  Connection,
  Metrics,
  MetricsHistory,
  RefreshMetrics,
} from '../../../bridge/generated/ServerService';
import type {
  GameserverConnection,
  GameserverDetail,
  GameserverMaintenance,
  GameserverMetricHistory,
  GameserverStorage,
  RuntimeMetrics,
} from '../../../bridge/generated/records';

const onlinePollMs = 20000;
// The platform needs a moment to take the fresh sample it was asked for.
const refreshSettleMs = 700;
const historyMinutes = 60;

export interface LiveData {
  metrics: RuntimeMetrics | null;
  storage: GameserverStorage | null;
  maintenance: GameserverMaintenance | null;
  sampledAt: string | null;
}

// The record's own figures match its last_observed_at, not an earlier sample's time.
const liveFromDetail = (detail: GameserverDetail): LiveData => ({
  metrics: detail.runtime_metrics,
  storage: detail.storage,
  maintenance: detail.maintenance,
  sampledAt: null,
});

const wait = (ms: number) => new Promise((resolve) => window.setTimeout(resolve, ms));

/**
 * Live figures, metric history and connection of the shown server: loaded
 * whenever the detail record changes and polled while the server is online.
 */
export function useLiveServerData(detail: GameserverDetail) {
  const serverId = detail.id;
  const detailKey = `${serverId}\n${detail.updated_at}`;
  const [shownKey, setShownKey] = useState(detailKey);
  const [live, setLive] = useState(() => liveFromDetail(detail));
  const [history, setHistory] = useState<GameserverMetricHistory | null>(null);
  const [connection, setConnection] = useState<GameserverConnection | null>(null);
  // Answers for a server that is no longer shown are dropped.
  const shownServer = useRef<string | null>(null);

  if (shownKey !== detailKey) {
    setShownKey(detailKey);
    setLive(liveFromDetail(detail));
    setHistory(null);
    setConnection(null);
  }

  // Resolves true when the snapshot belonged to the shown server and was taken over.
  const fetchLive = useCallback(
    (server: string) =>
      Metrics(server).then((snapshot) => {
        if (shownServer.current !== server) return false;
        setLive({
          metrics: snapshot.metrics,
          storage: snapshot.storage,
          maintenance: snapshot.maintenance,
          sampledAt: snapshot.sampled_at,
        });
        return true;
      }),
    [],
  );

  useEffect(() => {
    shownServer.current = serverId;
    const current = () => shownServer.current === serverId;
    fetchLive(serverId).catch(() => undefined);
    MetricsHistory(serverId, historyMinutes).then(
      (result) => current() && setHistory(result),
      () => current() && setHistory(null),
    );
    Connection(serverId).then(
      (result) => current() && setConnection(result),
      () => current() && setConnection(null),
    );
    return () => {
      shownServer.current = null;
    };
  }, [serverId, detail.updated_at, fetchLive]);

  useEffect(() => {
    if (!detail.online) return;
    const timer = window.setInterval(
      () => fetchLive(serverId).catch(() => undefined),
      onlinePollMs,
    );
    return () => window.clearInterval(timer);
  }, [detail.online, serverId, fetchLive]);

  /** Asks the platform for a fresh sample, then loads it; false when the server changed meanwhile. */
  const refreshLive = useCallback(async () => {
    try {
      await RefreshMetrics(serverId);
      await wait(refreshSettleMs);
      return await fetchLive(serverId);
    } catch (failure) {
      if (shownServer.current === serverId) throw failure;
      return false;
    }
  }, [serverId, fetchLive]);

  return { live, history, connection, refreshLive };
}
