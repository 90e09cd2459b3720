import type { GameserverFileItem } from '../../../bridge/generated/records';
import { Icon } from '../../../components/Icon';
import { Spinner } from '../../../components/Spinner';
import { formatDateTime } from '../../../format/dates';
import { formatBytes } from '../../../format/sizes';
import type { FileBusy } from './useFileBrowser';
import { isEditableText } from './textFiles';

interface FileRowProps {
  item: GameserverFileItem;
  /** The root forbids changes: no renaming, deleting or saving. */
  readOnly: boolean;
  /** Whether the editor may save, beyond the root allowing it. */
  writable: boolean;
  busy: FileBusy;
  onOpen: () => void;
  onEdit: () => void;
  onDownload: () => void;
  onRename: () => void;
  onDelete: () => void;
}

interface RowActionProps {
  label: string;
  busy: boolean;
  disabled: boolean;
  danger?: boolean;
  onClick: () => void;
}

function RowAction({ label, busy, disabled, danger, onClick }: RowActionProps) {
  return (
    <button
      type="button"
      className={danger ? 'btn btn-small btn-danger' : 'btn btn-small'}
      disabled={disabled}
      aria-busy={busy || undefined}
      onClick={onClick}
    >
      {busy && <Spinner size="small" />}
      {label}
    </button>
  );
}

export function FileRow({
  item,
  readOnly,
  writable,
  busy,
  onOpen,
  onEdit,
  onDownload,
  onRename,
  onDelete,
}: FileRowProps) {
  const anyBusy = busy !== null;
  const size = item.directory ? 'Ordner' : formatBytes(item.size_bytes);
  return (
    <li className="file-row" data-testid="file-row">
      <button
        type="button"
        className="file-open"
        disabled={anyBusy}
        title={item.directory ? 'Ordner öffnen' : 'Herunterladen'}
        onClick={onOpen}
      >
        <span className={item.directory ? 'file-icon file-icon-folder' : 'file-icon'}>
          <Icon name={item.directory ? 'server' : 'download'} size={16} />
        </span>
        <span className="file-name">{item.name}</span>
      </button>
      <span className="file-meta">
        {size} · {formatDateTime(item.modified_at)}
      </span>
      <div className="file-actions">
        {isEditableText(item) && (
          <RowAction
            label={writable ? 'Bearbeiten' : 'Ansehen'}
            busy={false}
            disabled={anyBusy}
            onClick={onEdit}
          />
        )}
        {!item.directory && (
          <RowAction
            label="Download"
            busy={busy === `download:${item.path}`}
            disabled={anyBusy}
            onClick={onDownload}
          />
        )}
        {!readOnly && (
          <>
            <RowAction
              label="Umbenennen"
              busy={busy === `rename:${item.path}`}
              disabled={anyBusy}
              onClick={onRename}
            />
            <RowAction
              label="Löschen"
              busy={busy === `delete:${item.path}`}
              disabled={anyBusy}
              danger
              onClick={onDelete}
            />
          </>
        )}
      </div>
    </li>
  );
}
