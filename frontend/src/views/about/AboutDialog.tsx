import { useRef, useState } from 'react';
import { AppIcon } from '../../components/AppIcon';
import { Eyebrow } from '../../components/Eyebrow';
import { Icon } from '../../components/Icon';
import { ModalDialog } from '../../components/ModalDialog';
import { Spinner } from '../../components/Spinner';
import { uiVersion } from '../../frame/appVersion';
import { LicenceList } from './LicenceList';
import { systemRows } from './systemValues';
import { useSystemInfo } from './useSystemInfo';
import './about.css';

const softwareRows: [string, string][] = [
  ['Produkt', 'Tavonix'],
  ['Marke', 'Tavonix – Play. Connect. Conquer.'],
  ['Herausgeber', 'Halvenkor'],
  ['Rechte', '© Halvenkor. Alle Rechte vorbehalten.'],
];

function Pairs({ rows }: { rows: [string, string][] }) {
  return (
    <dl className="about-pairs">
      {rows.map(([label, value]) => (
        <div key={label} className="about-pair">
          <dt>{label}</dt>
          <dd className="selectable">{value}</dd>
        </div>
      ))}
    </dl>
  );
}

/** Version, publisher, this computer's overview and the bundled libraries' licences. */
export function AboutDialog({ onClose }: { onClose: () => void }) {
  const { info, loading } = useSystemInfo();
  const [showLicences, setShowLicences] = useState(false);
  const licencesButton = useRef<HTMLButtonElement>(null);
  const version = info?.tavonix_version.trim() || uiVersion;

  const closeLicences = () => {
    setShowLicences(false);
    // The button is back once this render is drawn.
    requestAnimationFrame(() => licencesButton.current?.focus());
  };

  return (
    <ModalDialog label="Info über Tavonix" onClose={onClose} className="about-dialog">
      <header className="about-head">
        <AppIcon size={56} className="about-icon" />
        <div className="about-head-text">
          <Eyebrow>HALVENKOR SOFTWARE</Eyebrow>
          <h2>Tavonix</h2>
          <p>Play. Connect. Conquer.</p>
        </div>
        <button type="button" className="icon-button" aria-label="Info schließen" onClick={onClose}>
          <Icon name="close" />
        </button>
      </header>

      {showLicences ? (
        <LicenceList onBack={closeLicences} />
      ) : (
        <div className="about-body">
          <div className="about-version">
            <span>Installierte Version</span>
            <strong className="selectable" data-testid="about-version">
              {uiVersion}
            </strong>
            <span>Desktop-App für Halvenkor</span>
          </div>

          <section className="about-section">
            <h3>Über die Software</h3>
            <Pairs rows={softwareRows} />
            <p className="about-text">
              Tavonix verbindet deine Halvenkor-Gameserver, Freunde, Nachrichten und Kontofunktionen
              in einer Desktop-Anwendung.
            </p>
            <button
              ref={licencesButton}
              type="button"
              className="btn btn-small about-licences-button"
              onClick={() => setShowLicences(true)}
            >
              <Icon name="info" size={15} />
              Open-Source-Lizenzen anzeigen
            </button>
          </section>

          <section className="about-section">
            <h3>Dieses System</h3>
            {loading ? (
              <p className="about-loading" role="status">
                <Spinner size="small" />
                Systeminformationen werden gelesen …
              </p>
            ) : (
              <Pairs rows={systemRows(info)} />
            )}
            <p className="about-privacy">
              <Icon name="shield" size={16} />
              Die Systemübersicht zeigt nur allgemeine Angaben dieses Computers. Seriennummern,
              Kennwörter oder andere geheime Daten werden nicht ausgelesen.
            </p>
          </section>
        </div>
      )}

      <footer className="about-foot">
        <span>Tavonix v{version}</span>
        <span>Ein Produkt von Halvenkor</span>
      </footer>
    </ModalDialog>
  );
}
