import { updateHost } from '../../bridge/buildSettings';
import type { TavonixUpdateCheck } from '../../bridge/generated/records';
import { ErrorBar } from '../../components/ErrorBar';
import { Eyebrow } from '../../components/Eyebrow';
import { Icon } from '../../components/Icon';
import { Spinner } from '../../components/Spinner';
import { uiVersion } from '../../frame/appVersion';
import { DownloadProgressView } from './DownloadProgressView';
import { ReleaseCard } from './ReleaseCard';
import { gateNote, releaseBadge } from './releaseStatus';
import { useUpdatePanel } from './useUpdatePanel';
import './updates.css';

/** "Tavonix-Updates": the installed and the published version, and the verified update. */
export function UpdatePanel() {
  const panel = useUpdatePanel();
  const { check, checking, installing } = panel;
  const note = gateNote(check);

  return (
    <section
      className="settings-card update-panel"
      aria-labelledby="update-panel-heading"
      data-testid="update-panel"
    >
      <header className="update-panel-head">
        <div className="update-panel-titles">
          <Eyebrow>TAVONIX AKTUALISIERUNG</Eyebrow>
          <h2 id="update-panel-heading">Automatische Updates</h2>
          <p>
            Tavonix prüft <code>{updateHost}</code> automatisch auf eine neuere Version für dein
            Betriebssystem und deine Architektur. Downloads werden vor dem Start anhand von
            Dateigröße, SHA-256 und Paketmetadaten verifiziert.
          </p>
        </div>
        <button
          type="button"
          className="btn"
          disabled={checking || installing}
          aria-busy={checking || undefined}
          onClick={panel.recheck}
        >
          {checking ? <Spinner size="small" /> : <Icon name="refresh" size={16} />}
          {checking ? 'Wird geprüft …' : 'Jetzt prüfen'}
        </button>
      </header>

      <VersionRow check={check} firstCheck={checking && !check} />

      {note && (
        <p className="settings-notice" role="status">
          <Icon name="info" size={16} />
          {note}
        </p>
      )}
      {panel.error && <ErrorBar text={panel.error} />}
      {panel.progressText && (
        <p className="update-line" role="status" data-testid="update-progress-text">
          <Icon name="download" size={16} />
          {panel.progressText}
        </p>
      )}
      {panel.progress && (
        <DownloadProgressView
          progress={panel.progress}
          cancelling={panel.cancelling}
          onCancel={panel.cancel}
        />
      )}
      {panel.notice && (
        <p className="update-line" role="status" data-testid="update-notice">
          <Icon name="info" size={16} />
          {panel.notice}
        </p>
      )}
      {check?.manifest && (
        <ReleaseCard
          check={check}
          manifest={check.manifest}
          installing={installing}
          onInstall={panel.install}
        />
      )}
    </section>
  );
}

function VersionRow({
  check,
  firstCheck,
}: {
  check: TavonixUpdateCheck | null;
  /** No answer yet: nothing to compare. */
  firstCheck: boolean;
}) {
  const badge = releaseBadge(check);
  const published = check?.manifest ? `Tavonix ${check.manifest.version}` : 'Nicht verfügbar';
  return (
    <div className="update-versions" data-testid="update-versions">
      <div className="update-version">
        <span>Installiert</span>
        <strong>{`Tavonix ${uiVersion}`}</strong>
      </div>
      <Icon name="chevron" size={18} className="update-versions-arrow" />
      <div className="update-version">
        <span>Veröffentlicht</span>
        <strong>{firstCheck ? 'Wird geprüft …' : published}</strong>
      </div>
      {!firstCheck && (
        <span
          className="badge update-badge"
          data-available={badge.available || undefined}
          data-testid="update-badge"
        >
          {badge.text}
        </span>
      )}
    </div>
  );
}
