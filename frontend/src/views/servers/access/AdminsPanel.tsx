import type { GameserverAdmin } from '../../../bridge/generated/records';
import { Panel } from '../../../components/Panel';
import { BusyButton } from '../BusyButton';
import { AdminRow } from './AdminRow';
import { adminsComplete, maxAdminRows, type AdminDraft } from './adminRows';
import type { AccessBusy } from './useAccessTab';

interface AdminsPanelProps {
  rows: readonly AdminDraft[];
  platforms: readonly string[];
  roles: readonly string[];
  busy: AccessBusy | null;
  online: boolean;
  onAdd: () => void;
  onChange: (key: number, change: Partial<GameserverAdmin>) => void;
  onRemove: (key: number) => void;
  onSave: () => void;
}

export function AdminsPanel({
  rows,
  platforms,
  roles,
  busy,
  online,
  onAdd,
  onChange,
  onRemove,
  onSave,
}: AdminsPanelProps) {
  const locked = busy !== null;
  return (
    <Panel
      eyebrow="ZUGRIFF"
      heading="Server-Admins"
      className="access-admins"
      actions={
        <BusyButton
          label="Hinzufügen"
          icon="plus"
          busy={false}
          disabled={locked || rows.length >= maxAdminRows}
          className="btn btn-small"
          onClick={onAdd}
        />
      }
    >
      {rows.length === 0 ? (
        <p className="access-empty">Noch keine Admins eingetragen.</p>
      ) : (
        <>
          <div className="admin-columns" aria-hidden="true">
            <span>Plattform</span>
            <span>Plattform-ID</span>
            <span>Name</span>
            <span>Rolle</span>
          </div>
          <ul className="admin-rows">
            {rows.map((row, index) => (
              <AdminRow
                key={row.key}
                index={index}
                admin={row.admin}
                platforms={platforms}
                roles={roles}
                disabled={locked}
                onChange={(change) => onChange(row.key, change)}
                onRemove={() => onRemove(row.key)}
              />
            ))}
          </ul>
        </>
      )}
      <footer className="access-footer">
        <span className="access-note">
          Maximal 20 eindeutige Plattform-IDs · Änderung nur bei gestopptem Server
        </span>
        <BusyButton
          label="Admins speichern"
          busyLabel="Speichert …"
          icon="check"
          busy={busy === 'admins'}
          disabled={locked || online || !adminsComplete(rows)}
          title={online ? 'Server zuerst stoppen.' : undefined}
          className="btn btn-primary"
          onClick={onSave}
        />
      </footer>
    </Panel>
  );
}
