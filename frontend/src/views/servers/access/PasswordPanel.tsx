import { useId, type FormEvent } from 'react';
import type { GameserverPasswordStatus } from '../../../bridge/generated/records';
import { Panel } from '../../../components/Panel';
import { BusyButton } from '../BusyButton';
import { versionLabel } from '../settings/versionLabel';
import { ToneBadge } from '../ToneBadge';
import type { AccessBusy } from './useAccessTab';

interface PasswordPanelProps {
  status: GameserverPasswordStatus;
  password: string;
  busy: AccessBusy | null;
  online: boolean;
  onPassword: (text: string) => void;
  onSave: () => void;
  onRemove: () => void;
}

export function PasswordPanel({
  status,
  password,
  busy,
  online,
  onPassword,
  onSave,
  onRemove,
}: PasswordPanelProps) {
  const inputId = useId();
  const locked = busy !== null || online;
  const canSave = !locked && password !== '';
  const stopFirst = online ? 'Server zuerst stoppen.' : undefined;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (canSave) onSave();
  };

  return (
    <Panel
      eyebrow="SICHERHEIT"
      heading="Server-Passwort"
      className="access-password"
      actions={
        <ToneBadge tone={status.configured ? 'online' : 'neutral'}>
          {status.configured ? 'Gesetzt' : 'Nicht gesetzt'}
        </ToneBadge>
      }
    >
      <form className="access-password-row" onSubmit={submit}>
        <label htmlFor={inputId} className="visually-hidden">
          Neues Server-Passwort
        </label>
        <input
          id={inputId}
          className="text-field"
          type="password"
          autoComplete="new-password"
          placeholder="Neues Server-Passwort"
          value={password}
          disabled={busy !== null}
          onChange={(event) => onPassword(event.target.value)}
        />
        <BusyButton
          label="Speichern"
          icon="check"
          busy={busy === 'password'}
          disabled={!canSave}
          title={stopFirst}
          className="btn btn-primary"
          onClick={onSave}
        />
        <BusyButton
          label="Entfernen"
          icon="trash"
          busy={busy === 'clear'}
          disabled={locked || !status.configured}
          title={stopFirst}
          className="btn btn-danger"
          onClick={onRemove}
        />
      </form>
      <p className="access-note">
        {`Apply-Status: ${status.apply_status} · Revision ${versionLabel(status.version)} · Klartext wird niemals von der API zurückgegeben.`}
      </p>
    </Panel>
  );
}
