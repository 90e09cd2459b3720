import type { BackupCapabilities, GameserverBackup } from '../../../bridge/generated/records';
import { formatDateTime } from '../../../format/dates';
import { backupTriggerLabel, operationStatusLabel } from '../../../format/operations';
import { formatBytes } from '../../../format/sizes';
import { BusyButton } from '../BusyButton';
import { StateDot } from '../StateDot';

interface BackupRowProps {
  backup: GameserverBackup;
  capabilities: BackupCapabilities;
  /** Whether the server is stopped; restoring needs that. */
  stopped: boolean;
  busyKey: string | null;
  onDownload: () => void;
  onRestore: () => void;
  onDelete: () => void;
}

const completeStates = new Set(['completed', 'succeeded']);

export function BackupRow({
  backup,
  capabilities,
  stopped,
  busyKey,
  onDownload,
  onRestore,
  onDelete,
}: BackupRowProps) {
  const complete = completeStates.has(backup.status.toLowerCase());
  const created = formatDateTime(backup.created_at);
  const anyBusy = busyKey !== null;
  return (
    <li className="backup-row" data-testid="backup-row" aria-label={`Backup vom ${created}`}>
      <StateDot status={backup.status} />
      <div className="backup-when">
        <strong>{created}</strong>
        <span>{backupTriggerLabel(backup.trigger_type)}</span>
      </div>
      <span className="backup-size">{formatBytes(backup.size_bytes)}</span>
      <span className="backup-status">{operationStatusLabel(backup.status)}</span>
      <div className="backup-actions">
        {complete && (
          <BusyButton
            label="Download"
            icon="download"
            busy={busyKey === `download:${backup.id}`}
            disabled={anyBusy}
            className="btn btn-small"
            onClick={onDownload}
          />
        )}
        {capabilities.restore && (
          <BusyButton
            label="Wiederherstellen"
            icon="restore"
            busy={busyKey === `restore:${backup.id}`}
            disabled={anyBusy || !complete || !stopped}
            className="btn btn-small"
            onClick={onRestore}
          />
        )}
        {capabilities.delete && (
          <BusyButton
            label="Löschen"
            icon="trash"
            busy={busyKey === `delete:${backup.id}`}
            disabled={anyBusy || !complete}
            className="btn btn-small btn-danger"
            onClick={onDelete}
          />
        )}
      </div>
    </li>
  );
}
