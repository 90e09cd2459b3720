import { useState } from 'react';
import { Icon } from '../../../components/Icon';

interface RevealedPasswordProps {
  value: string;
  onCopy: () => Promise<boolean>;
  onHide: () => void;
}

/** The SFTP password while it is revealed. */
export function RevealedPassword({ value, onCopy, onHide }: RevealedPasswordProps) {
  const [copied, setCopied] = useState(false);

  const copy = async () => setCopied(await onCopy());

  return (
    <section className="sftp-revealed" aria-label="SFTP-Passwort">
      <p className="sftp-revealed-note">
        Temporäres SFTP-Passwort · wird nach 60 Sekunden ausgeblendet
      </p>
      <div className="sftp-revealed-row">
        <code className="sftp-revealed-value" data-testid="sftp-password">
          {value}
        </code>
        <button type="button" className="btn btn-small" onClick={() => void copy()}>
          <Icon name={copied ? 'check' : 'copy'} size={14} />
          Kopieren
        </button>
        <button type="button" className="btn btn-small btn-ghost" onClick={onHide}>
          <Icon name="eyeOff" size={14} />
          Ausblenden
        </button>
        {copied && (
          <span className="sftp-revealed-copied" role="status">
            Kopiert
          </span>
        )}
      </div>
    </section>
  );
}
