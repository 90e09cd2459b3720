import type { GameserverSFTP } from '../../../bridge/generated/records';
import { CopyButton } from './CopyButton';
import { sftpHostText } from './sftpAccess';

interface SftpDetailsProps {
  sftp: GameserverSFTP;
  onCopyFailed: (text: string) => void;
}

/** Where and how to connect to an active SFTP access. */
export function SftpDetails({ sftp, onCopyFailed }: SftpDetailsProps) {
  return (
    <dl className="sftp-details">
      <div>
        <dt>Host</dt>
        <dd>
          <code>{sftpHostText(sftp)}</code>
          {sftp.host && (
            <CopyButton
              label="Host kopieren"
              text={sftpHostText(sftp)}
              onFailed={() =>
                onCopyFailed('Der Host konnte nicht in die Zwischenablage kopiert werden.')
              }
            />
          )}
        </dd>
      </div>
      <div>
        <dt>Benutzer</dt>
        <dd>
          <code>{sftp.username || '—'}</code>
          {sftp.username && (
            <CopyButton
              label="Benutzer kopieren"
              text={sftp.username}
              onFailed={() =>
                onCopyFailed('Der Benutzer konnte nicht in die Zwischenablage kopiert werden.')
              }
            />
          )}
        </dd>
      </div>
      <div>
        <dt>Authentifizierung</dt>
        <dd>{sftp.authentication || 'Public Key'}</dd>
      </div>
      <div>
        <dt>Fingerprint</dt>
        <dd>
          <code>{sftp.public_key_fingerprint || '—'}</code>
        </dd>
      </div>
    </dl>
  );
}
