import { useCallback, useEffect, useState } from 'react';
import { serverErrorText } from '../../../bridge/errors';
import { DeleteMod, Mods, SetModEnabled } from '../../../bridge/generated/ServerService';
import type { GameserverMod } from '../../../bridge/generated/records';
import { Icon } from '../../../components/Icon';
import { EmptyState, Panel } from '../../../components/Panel';
import { useConfirm } from '../../../components/useConfirm';
import { BusyButton } from '../BusyButton';
import { LoadingLine } from '../LoadingLine';
import type { ServerTabProps } from '../serverTab';
import { ModRow, modName, type ModAction } from './ModRow';
import './mods.css';

interface BusyMod {
  id: string;
  action: ModAction;
}

export function ModsTab({ detail }: ServerTabProps) {
  const serverId = detail.id;
  const [mods, setMods] = useState<GameserverMod[]>([]);
  const [modsAllowed, setModsAllowed] = useState(true);
  const [workshopReason, setWorkshopReason] = useState<string | null>(null);
  const [loaded, setLoaded] = useState(false);
  const [loading, setLoading] = useState(true);
  const [busyMod, setBusyMod] = useState<BusyMod | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [confirm, confirmDialog] = useConfirm();

  const fetchMods = useCallback(
    () =>
      Mods(serverId)
        .then(
          (received) => {
            setMods(received.mods);
            setModsAllowed(received.capabilities.mods_allowed);
            setWorkshopReason(received.capabilities.workshop_reason);
            setLoaded(true);
          },
          (failure) => setError(serverErrorText(failure)),
        )
        .finally(() => setLoading(false)),
    [serverId],
  );

  useEffect(() => {
    void fetchMods();
  }, [fetchMods]);

  const load = async () => {
    setLoading(true);
    setError(null);
    await fetchMods();
  };

  // The mod stays busy until the list shows what the action left behind.
  const run = async (mod: GameserverMod, action: ModAction, call: () => Promise<unknown>) => {
    setBusyMod({ id: mod.id, action });
    setError(null);
    try {
      await call();
      await load();
    } catch (failure) {
      setError(serverErrorText(failure));
    } finally {
      setBusyMod(null);
    }
  };

  const toggle = (mod: GameserverMod) =>
    run(mod, 'toggle', () => SetModEnabled(serverId, mod.id, !mod.enabled));

  const remove = async (mod: GameserverMod) => {
    const question = `${modName(mod)} wirklich entfernen?`;
    if (!(await confirm(question, { confirmLabel: 'Entfernen' }))) return;
    await run(mod, 'remove', () => DeleteMod(serverId, mod.id));
  };

  const locked = !modsAllowed || busyMod !== null || detail.online;

  return (
    <Panel
      eyebrow="MODS"
      heading="Installierte Mods"
      className="mods-tab"
      error={error}
      actions={
        <BusyButton
          label="Aktualisieren"
          icon="refresh"
          busy={loading && busyMod === null}
          disabled={loading || busyMod !== null}
          className="btn btn-small"
          onClick={() => void load()}
        />
      }
    >
      {!modsAllowed && (
        <p className="panel-error">Mods sind für dieses Plattformprofil nicht freigegeben.</p>
      )}
      {workshopReason && <p className="mods-note">Workshop: {workshopReason}</p>}
      {loading && !loaded && <LoadingLine text="Mods werden geladen …" />}
      {mods.length > 0 && (
        <ul className="mod-rows">
          {mods.map((mod) => (
            <ModRow
              key={mod.id}
              mod={mod}
              busy={busyMod?.id === mod.id ? busyMod.action : null}
              locked={locked}
              online={detail.online}
              onToggle={() => void toggle(mod)}
              onRemove={() => void remove(mod)}
            />
          ))}
        </ul>
      )}
      {loaded && mods.length === 0 && (
        <EmptyState
          icon={<Icon name="settings" size={28} />}
          title="Keine Mods installiert"
          text="Die API meldet aktuell keine installierten Mods. Der Installationspfad bleibt ausgeblendet, bis source_path eindeutig dokumentiert ist."
        />
      )}
      {confirmDialog}
    </Panel>
  );
}
