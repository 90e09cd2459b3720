import { useState } from 'react';
import type { DashboardServer } from '../../bridge/generated/records';
import { ErrorBar } from '../../components/ErrorBar';
import { Eyebrow } from '../../components/Eyebrow';
import { Icon } from '../../components/Icon';
import { EmptyState } from '../../components/Panel';
import { Spinner } from '../../components/Spinner';
import { LoadingLine } from '../servers/LoadingLine';
import { OperationCard } from './OperationCard';
import {
  operationCounts,
  operationFilters,
  shownOperations,
  type OperationFilter,
} from './operationsList';
import { useOperations } from './useOperations';
import './operations.css';

export interface OperationsPageProps {
  /** The dashboard's servers, to name the server of an operation. */
  servers: readonly DashboardServer[];
}

/** "Downloads & Vorgänge": every long-running action of the account. */
export default function OperationsPage({ servers }: OperationsPageProps) {
  const { operations, loading, error, reload } = useOperations();
  const [filter, setFilter] = useState<OperationFilter>('all');
  const counts = operationCounts(operations);
  const shown = shownOperations(operations, filter);

  return (
    <div className="operations-page" data-testid="operations-page">
      <header className="operations-head">
        <div className="operations-head-titles">
          <Eyebrow>TAVONIX VORGÄNGE</Eyebrow>
          <h1>Downloads &amp; Vorgänge</h1>
          <p>Verfolge Updates, Backups, Installationen und andere Serveraktionen an einem Ort.</p>
        </div>
        <button
          type="button"
          className="btn"
          disabled={loading}
          aria-busy={loading || undefined}
          onClick={reload}
        >
          {loading ? <Spinner size="small" /> : <Icon name="download" size={16} />}
          Aktualisieren
        </button>
      </header>

      <dl className="operations-summary">
        <div className="operations-tile" data-outcome="running">
          <dt>Aktiv</dt>
          <dd>{counts.active}</dd>
        </div>
        <div className="operations-tile" data-outcome="success">
          <dt>Abgeschlossen</dt>
          <dd>{counts.completed}</dd>
        </div>
        <div className="operations-tile" data-outcome="error">
          <dt>Fehlgeschlagen</dt>
          <dd>{counts.failed}</dd>
        </div>
        <div className="operations-tile">
          <dt>Automatische Aktualisierung</dt>
          <dd>5 Sek.</dd>
        </div>
      </dl>

      <div className="operations-tools">
        <div className="operations-filters" role="group" aria-label="Vorgänge filtern">
          {operationFilters.map((entry) => (
            <button
              key={entry.id}
              type="button"
              className="operations-filter"
              aria-pressed={filter === entry.id}
              onClick={() => setFilter(entry.id)}
            >
              {entry.label} <span className="operations-filter-count">{counts[entry.id]}</span>
            </button>
          ))}
        </div>
        <span className="operations-auto">
          <span className="operations-auto-dot" aria-hidden="true" />
          Wird automatisch aktualisiert
        </span>
      </div>

      {error && <ErrorBar text={error} onRetry={reload} />}
      {loading && <LoadingLine text="Vorgänge werden geladen …" />}

      {shown.length > 0 ? (
        <ul className="operation-list">
          {shown.map((operation) => (
            <OperationCard key={operation.id} operation={operation} servers={servers} />
          ))}
        </ul>
      ) : (
        !loading &&
        (operations.length > 0 ? (
          <EmptyState
            icon={<Icon name="download" size={26} />}
            title="Keine Vorgänge in diesem Filter"
            text="Wähle einen anderen Filter."
          />
        ) : (
          <EmptyState
            icon={<Icon name="download" size={26} />}
            title="Keine Vorgänge vorhanden"
            text="Neue Gameserver-Aktionen erscheinen hier automatisch."
          />
        ))
      )}
    </div>
  );
}
