import { useCallback, useEffect, useState } from 'react';
import { serverErrorText } from '../../../bridge/errors';
import {
  Backups,
  CreateBackup,
  DeleteBackup,
  DownloadBackup,
  RestoreBackup,
} from '../../../bridge/generated/ServerService';
import type { GameserverBackup } from '../../../bridge/generated/records';
import { saveBinaryPayload } from '../../../bridge/results';
import { Icon } from '../../../components/Icon';
import { EmptyState, Panel } from '../../../components/Panel';
import { useConfirm } from '../../../components/useConfirm';
import { serverStatus } from '../../../format/serverStatus';
import { BusyButton } from '../BusyButton';
import { LoadingLine } from '../LoadingLine';
import { LockedPanel } from '../LockedPanel';
import type { ServerTabProps } from '../serverTab';
import { BackupRow } from './BackupRow';
import './backups.css';

// A backup in one of these states is still being worked on; the list follows it.
const workingStates = new Set([
  'pending',
  'queued',
  'running',
  'processing',
  'in_progress',
  'restoring',
]);
const followIntervalMs = 3000;

const deleteQuestion = 'Dieses Backup wirklich löschen?';
const restoreQuestion =
  'Dieses Backup wirklich wiederherstellen? Die aktuellen Serverdaten werden dabei überschrieben.';

export function BackupsTab(props: ServerTabProps) {
  if (!props.detail.capabilities.backups.list) {
    return (
      <LockedPanel
        title="Backups nicht verfügbar"
        text="Backups sind für diesen Gameserver derzeit nicht verfügbar."
      />
    );
  }
  return <BackupList {...props} />;
}

function BackupList({ detail, serverName }: ServerTabProps) {
  const serverId = detail.id;
  const capabilities = detail.capabilities.backups;
  const stopped = serverStatus(detail).tone === 'stopped';
  const [backups, setBackups] = useState<GameserverBackup[]>([]);
  const [loaded, setLoaded] = useState(false);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [busyKey, setBusyKey] = useState<string | null>(null);
  const [confirm, confirmDialog] = useConfirm();

  const fetchBackups = useCallback(
    () =>
      Backups(serverId)
        .then(
          (received) => {
            setBackups(received);
            setLoaded(true);
          },
          (failure) => setError(serverErrorText(failure)),
        )
        .finally(() => setLoading(false)),
    [serverId],
  );

  useEffect(() => {
    void fetchBackups();
  }, [fetchBackups]);

  // Creating or restoring takes a while; refresh quietly until it has ended.
  const working = backups.some((backup) => workingStates.has(backup.status.toLowerCase()));
  useEffect(() => {
    if (!working || busyKey !== null) return;
    const timer = setInterval(() => {
      Backups(serverId).then(setBackups, () => undefined);
    }, followIntervalMs);
    return () => clearInterval(timer);
  }, [working, busyKey, serverId]);

  // Buttons stay disabled until the list shows what the action left behind.
  const run = async (key: string, action: () => Promise<unknown>, reload = true) => {
    setBusyKey(key);
    setError(null);
    try {
      await action();
    } catch (failure) {
      setError(serverErrorText(failure));
    }
    if (reload) {
      setLoading(true);
      await fetchBackups();
    }
    setBusyKey(null);
  };

  const create = () => run('create', () => CreateBackup(serverId));

  const restore = async (backup: GameserverBackup) => {
    if (!(await confirm(restoreQuestion, { confirmLabel: 'Wiederherstellen' }))) return;
    await run(`restore:${backup.id}`, () => RestoreBackup(serverId, backup.id));
  };

  const remove = async (backup: GameserverBackup) => {
    if (!(await confirm(deleteQuestion, { confirmLabel: 'Löschen' }))) return;
    await run(`delete:${backup.id}`, () => DeleteBackup(serverId, backup.id));
  };

  const download = (backup: GameserverBackup) =>
    run(
      `download:${backup.id}`,
      async () =>
        saveBinaryPayload(
          await DownloadBackup(serverId, backup.id),
          `${serverName}-${backup.id}.tar.gz`,
        ),
      false,
    );

  return (
    <Panel
      eyebrow="Datensicherung"
      heading="Backups"
      className="backups"
      error={error}
      actions={
        capabilities.create && (
          <BusyButton
            label="Backup erstellen"
            busyLabel="Wird gestartet …"
            icon="download"
            busy={busyKey === 'create'}
            disabled={busyKey !== null || !stopped}
            title={
              stopped
                ? undefined
                : 'Stoppe den Gameserver, bevor du ein manuelles Backup erstellst.'
            }
            className="btn btn-primary"
            onClick={() => void create()}
          />
        )
      }
    >
      {loading && backups.length === 0 && <LoadingLine text="Backups werden geladen …" />}
      {backups.length > 0 && (
        <ul className="backup-rows" aria-busy={loading || undefined}>
          {backups.map((backup) => (
            <BackupRow
              key={backup.id}
              backup={backup}
              capabilities={capabilities}
              stopped={stopped}
              busyKey={busyKey}
              onDownload={() => void download(backup)}
              onRestore={() => void restore(backup)}
              onDelete={() => void remove(backup)}
            />
          ))}
        </ul>
      )}
      {!loading && loaded && backups.length === 0 && (
        <EmptyState
          icon={<Icon name="download" size={28} />}
          title="Noch keine Backups"
          text="Für diesen Gameserver sind noch keine Backups vorhanden."
        />
      )}
      {confirmDialog}
    </Panel>
  );
}
