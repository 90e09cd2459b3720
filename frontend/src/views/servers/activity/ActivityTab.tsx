import { useCallback, useEffect, useState } from 'react';
import { serverErrorText } from '../../../bridge/errors';
import { Operations } from '../../../bridge/generated/ServerService';
import type { CustomerOperation } from '../../../bridge/generated/records';
import { Icon } from '../../../components/Icon';
import { EmptyState, Panel } from '../../../components/Panel';
import { BusyButton } from '../BusyButton';
import { LoadingLine } from '../LoadingLine';
import type { ServerTabProps } from '../serverTab';
import { ActivityRow } from './ActivityRow';
import './activity.css';

const pollMs = 5000;

export function ActivityTab({ detail }: ServerTabProps) {
  const serverId = detail.id;
  const [operations, setOperations] = useState<CustomerOperation[]>([]);
  const [loaded, setLoaded] = useState(false);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);

  const store = useCallback((received: CustomerOperation[]) => {
    setOperations(received);
    setLoaded(true);
  }, []);

  useEffect(() => {
    Operations(serverId)
      .then(store, (failure) => setError(serverErrorText(failure)))
      .finally(() => setLoading(false));
  }, [serverId, store]);

  // The poll only keeps the rows moving; a failed round waits for the next one.
  useEffect(() => {
    const timer = window.setInterval(() => {
      Operations(serverId).then(store, () => undefined);
    }, pollMs);
    return () => window.clearInterval(timer);
  }, [serverId, store]);

  const reload = async () => {
    setLoading(true);
    setError(null);
    try {
      store(await Operations(serverId));
    } catch (failure) {
      setError(serverErrorText(failure));
    } finally {
      setLoading(false);
    }
  };

  return (
    <Panel
      eyebrow="SERVERAKTIVITÄT"
      heading="Letzte Vorgänge"
      className="activity"
      error={error}
      actions={
        <BusyButton
          label="Aktualisieren"
          icon="refresh"
          busy={loading}
          disabled={loading}
          className="btn btn-small"
          onClick={() => void reload()}
        />
      }
    >
      {loading && operations.length === 0 && <LoadingLine text="Aktivität wird geladen …" />}
      {operations.length > 0 && (
        <ul className="activity-rows">
          {operations.map((operation) => (
            <ActivityRow key={operation.id} operation={operation} />
          ))}
        </ul>
      )}
      {!loading && loaded && operations.length === 0 && (
        <EmptyState
          icon={<Icon name="servers" size={28} />}
          title="Keine Vorgänge vorhanden"
          text="Für diesen Gameserver wurden noch keine Vorgänge erfasst."
        />
      )}
    </Panel>
  );
}
