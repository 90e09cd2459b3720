import { useId } from 'react';
import type { GameserverSFTP } from '../../../bridge/generated/records';
import { Panel } from '../../../components/Panel';
import { BusyButton } from '../BusyButton';
import { ToneBadge } from '../ToneBadge';
import { RevealedPassword } from './RevealedPassword';
import { SftpDetails } from './SftpDetails';
import { sftpActive, sftpPasswordAvailable } from './sftpAccess';
import type { AccessBusy } from './useAccessTab';

interface SftpPanelProps {
  sftp: GameserverSFTP;
  busy: AccessBusy | null;
  revealedPassword: string | null;
  publicKey: string;
  onPublicKey: (text: string) => void;
  onManagedKey: () => void;
  onPrivateKey: () => void;
  onReveal: () => void;
  onDisable: () => void;
  onSetKey: () => void;
  onCopyPassword: () => Promise<boolean>;
  onHidePassword: () => void;
  onCopyFailed: (text: string) => void;
}

export function SftpPanel({
  sftp,
  busy,
  revealedPassword,
  publicKey,
  onPublicKey,
  onManagedKey,
  onPrivateKey,
  onReveal,
  onDisable,
  onSetKey,
  onCopyPassword,
  onHidePassword,
  onCopyFailed,
}: SftpPanelProps) {
  const keyId = useId();
  const active = sftpActive(sftp);
  const locked = busy !== null;
  return (
    <Panel
      eyebrow="SFTP"
      heading="Dateizugang"
      className="access-sftp"
      actions={
        <ToneBadge tone={active ? 'online' : 'neutral'}>{sftp.status || 'unbekannt'}</ToneBadge>
      }
    >
      {active && <SftpDetails sftp={sftp} onCopyFailed={onCopyFailed} />}
      <div className="sftp-actions">
        <BusyButton
          label="Verwalteten Schlüssel verwenden"
          icon="key"
          busy={busy === 'managed'}
          disabled={locked}
          className="btn btn-small"
          onClick={onManagedKey}
        />
        {sftp.private_key_available && (
          <BusyButton
            label="Private Key laden"
            icon="download"
            busy={busy === 'privateKey'}
            disabled={locked}
            className="btn btn-small"
            onClick={onPrivateKey}
          />
        )}
        {active && sftpPasswordAvailable(sftp) && (
          <BusyButton
            label="SFTP-Passwort anzeigen"
            icon="eye"
            busy={busy === 'reveal'}
            disabled={locked}
            className="btn btn-small"
            onClick={onReveal}
          />
        )}
        {active && (
          <BusyButton
            label="SFTP deaktivieren"
            icon="stop"
            busy={busy === 'disable'}
            disabled={locked}
            className="btn btn-small btn-danger"
            onClick={onDisable}
          />
        )}
      </div>
      {revealedPassword !== null && (
        <RevealedPassword
          value={revealedPassword}
          onCopy={onCopyPassword}
          onHide={onHidePassword}
        />
      )}
      <div className="sftp-key">
        <label htmlFor={keyId} className="visually-hidden">
          Eigener SSH Public Key
        </label>
        <textarea
          id={keyId}
          className="text-field sftp-key-input"
          rows={3}
          spellCheck={false}
          placeholder="Eigenen SSH Public Key einfügen …"
          value={publicKey}
          disabled={locked}
          onChange={(event) => onPublicKey(event.target.value)}
        />
        <BusyButton
          label="Eigenen Public Key setzen"
          icon="key"
          busy={busy === 'publicKey'}
          disabled={locked || publicKey.trim() === ''}
          className="btn btn-small"
          onClick={onSetKey}
        />
      </div>
    </Panel>
  );
}
