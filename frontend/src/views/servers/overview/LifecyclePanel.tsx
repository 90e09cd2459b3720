import type { ReactNode } from 'react';
import type { GameserverConnection, GameserverDetail } from '../../../bridge/generated/records';
import type { IconName } from '../../../components/Icon';
import { JoinButton } from '../../../components/JoinButton';
import { Panel } from '../../../components/Panel';
import { serverStatus } from '../../../format/serverStatus';
import { BusyButton } from '../BusyButton';
import type { LifecycleKind } from './lifecycleActions';

interface LifecyclePanelProps {
  detail: GameserverDetail;
  connection: GameserverConnection | null;
  busy: string | null;
  onAction: (kind: LifecycleKind) => void;
  children?: ReactNode;
}

interface ActionButton {
  kind: LifecycleKind;
  label: string;
  busyLabel: string;
  icon: IconName;
  /** Tooltip of a button that only works on a stopped server. */
  stoppedOnly?: string;
}

const startButton: ActionButton = {
  kind: 'start',
  label: 'Server starten',
  busyLabel: 'Server startet …',
  icon: 'play',
};
const stopButton: ActionButton = {
  kind: 'stop',
  label: 'Server stoppen',
  busyLabel: 'Server stoppt …',
  icon: 'stop',
};
const restartButton: ActionButton = {
  kind: 'restart',
  label: 'Server neustarten',
  busyLabel: 'Server startet neu …',
  icon: 'restart',
};
const maintenanceButtons: ActionButton[] = [
  {
    kind: 'update',
    label: 'Server aktualisieren',
    busyLabel: 'Update startet …',
    icon: 'update',
    stoppedOnly: 'Stoppe den Gameserver, bevor du ihn aktualisierst.',
  },
  {
    kind: 'reinstall',
    label: 'Neu installieren',
    busyLabel: 'Neuinstallation …',
    icon: 'reinstall',
    stoppedOnly: 'Stoppe den Gameserver, bevor du ihn neu installierst.',
  },
];

export function LifecyclePanel({
  detail,
  connection,
  busy,
  onAction,
  children,
}: LifecyclePanelProps) {
  const stopped = serverStatus(detail).tone === 'stopped';
  const { lifecycle } = detail.capabilities;
  const button = ({ kind, label, busyLabel, icon, stoppedOnly }: ActionButton) => (
    <BusyButton
      key={kind}
      label={label}
      busyLabel={busyLabel}
      icon={icon}
      busy={busy === kind}
      disabled={busy !== null || (stoppedOnly !== undefined && !stopped)}
      title={stoppedOnly && !stopped ? stoppedOnly : undefined}
      className={kind === 'start' ? 'btn btn-primary' : 'btn'}
      onClick={() => onAction(kind)}
    />
  );
  return (
    <Panel eyebrow="Steuerung" heading="Gameserver verwalten">
      <div className="lifecycle-buttons">
        {stopped && lifecycle.start && button(startButton)}
        {detail.online && lifecycle.stop && button(stopButton)}
        {detail.online && lifecycle.restart && button(restartButton)}
        <JoinButton
          className="lifecycle-join"
          serverId={detail.id}
          joinable={detail.online && connection?.join_supported === true}
          disabledText={
            detail.online
              ? 'Direktes Beitreten ist für diesen Server derzeit nicht verfügbar.'
              : 'Der Gameserver ist nicht online.'
          }
        />
        {maintenanceButtons.map(button)}
      </div>
      {children}
    </Panel>
  );
}
