import { useEffect, useRef } from 'react';
import { Icon } from '../../components/Icon';
import { Spinner } from '../../components/Spinner';
import { useBundledLicences } from './useBundledLicences';

/** The open-source packages shipped in this app, each with its licence text. */
export function LicenceList({ onBack }: { onBack: () => void }) {
  const state = useBundledLicences();
  const backButton = useRef<HTMLButtonElement>(null);
  useEffect(() => backButton.current?.focus(), []);

  return (
    <section className="about-body about-licences">
      <div className="about-licences-head">
        <button ref={backButton} type="button" className="btn btn-small btn-ghost" onClick={onBack}>
          ‹ Zurück zur Info
        </button>
        <h3>Open-Source-Lizenzen</h3>
        <p className="about-text">
          Tavonix enthält die folgenden Open-Source-Bibliotheken. Ihre Lizenztexte werden mit der
          App ausgeliefert.
        </p>
      </div>
      {state.status === 'loading' && (
        <p className="about-loading" role="status">
          <Spinner size="small" />
          Lizenzen werden geladen …
        </p>
      )}
      {state.status === 'failed' && (
        <p className="about-licences-failed" role="alert">
          <Icon name="shield" size={16} />
          Die Lizenzangaben konnten nicht geladen werden.
        </p>
      )}
      {state.status === 'ready' && (
        <ul className="about-licence-list">
          {state.licences.map((entry) => (
            <li key={`${entry.name}@${entry.version}`}>
              <details className="about-licence">
                <summary>
                  <span className="about-licence-name">{entry.name}</span>
                  <span className="about-licence-meta">
                    {entry.version} · {entry.license}
                  </span>
                </summary>
                <pre className="selectable">
                  {entry.text ??
                    `Das Paket enthält keinen eigenen Lizenztext. Es steht unter der Lizenz ${entry.license}.`}
                </pre>
              </details>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
