import type { CustomerOperation, DashboardServer } from '../../bridge/generated/records';
import { formatDateTime } from '../../format/dates';
import { operationOutcome, type OperationOutcome } from '../../format/operations';

export type OperationFilter = 'all' | 'active' | 'completed' | 'failed';

export const operationFilters: { id: OperationFilter; label: string }[] = [
  { id: 'all', label: 'Alle' },
  { id: 'active', label: 'Aktiv' },
  { id: 'completed', label: 'Abgeschlossen' },
  { id: 'failed', label: 'Fehler' },
];

function matches(operation: CustomerOperation, filter: OperationFilter): boolean {
  const outcome = operationOutcome(operation.status);
  switch (filter) {
    case 'active':
      return outcome !== 'success' && outcome !== 'error';
    case 'completed':
      return outcome === 'success';
    case 'failed':
      return outcome === 'error';
    default:
      return true;
  }
}

export function operationCounts(
  operations: readonly CustomerOperation[],
): Record<OperationFilter, number> {
  const count = (filter: OperationFilter) =>
    operations.filter((operation) => matches(operation, filter)).length;
  return {
    all: operations.length,
    active: count('active'),
    completed: count('completed'),
    failed: count('failed'),
  };
}

function createdAt(operation: CustomerOperation): number {
  const time = Date.parse(operation.created_at);
  return Number.isNaN(time) ? Number.NEGATIVE_INFINITY : time;
}

/** The operations of a filter, the newest first. */
export function shownOperations(
  operations: readonly CustomerOperation[],
  filter: OperationFilter,
): CustomerOperation[] {
  return operations
    .filter((operation) => matches(operation, filter))
    .sort((a, b) => createdAt(b) - createdAt(a));
}

const clampPercent = (value: number) => Math.min(100, Math.max(0, value));

export interface OperationProgress {
  /** Width of the bar in per cent. */
  width: number;
  text: string;
}

export function operationProgress(operation: CustomerOperation): OperationProgress {
  if (typeof operation.progress === 'number') {
    const width = clampPercent(operation.progress);
    return { width, text: `${Math.round(width)} %` };
  }
  const outcome = operationOutcome(operation.status);
  return {
    width: outcome === 'success' || outcome === 'error' ? 100 : 8,
    text: 'Fortschritt wird noch ermittelt',
  };
}

/** What the operation concerns: the named server, or the account in general. */
export function operationSubject(
  operation: CustomerOperation,
  servers: readonly Pick<DashboardServer, 'id' | 'name'>[],
): string {
  if (operation.resource_type === 'gameserver' && operation.resource_id) {
    return servers.find((server) => server.id === operation.resource_id)?.name || 'Gameserver';
  }
  return 'Allgemeiner Halvenkor-Vorgang';
}

export const outcomeSentences: Record<OperationOutcome, string> = {
  success: 'Dieser Vorgang wurde erfolgreich abgeschlossen.',
  error: 'Dieser Vorgang konnte nicht abgeschlossen werden.',
  running: 'Halvenkor führt diesen Vorgang gerade für dich aus.',
  pending: 'Dieser Vorgang wartet auf die Ausführung.',
};

export function operationTime(operation: CustomerOperation): string {
  return formatDateTime(operation.finished_at || operation.started_at || operation.created_at);
}
