import { updateHost } from '../../bridge/buildSettings';
import type { TavonixUpdateCheck, TavonixUpdateManifest } from '../../bridge/generated/records';
import { Icon } from '../../components/Icon';
import { Spinner } from '../../components/Spinner';
import { formatDateTime } from '../../format/dates';
import { noNotesText, releaseHeading } from './releaseStatus';
import { architectureLabel, formatMiB, platformLabel } from './updateFormat';

interface ReleaseCardProps {
  check: TavonixUpdateCheck;
  manifest: TavonixUpdateManifest;
  installing: boolean;
  onInstall: () => void;
}

/** The published release: target, size, date, notes, source and digest, and its installation. */
export function ReleaseCard({ check, manifest, installing, onInstall }: ReleaseCardProps) {
  return (
    <article
      className="update-release"
      aria-labelledby="update-release-heading"
      data-testid="update-release"
    >
      <div className="update-release-facts">
        <span>{platformLabel(manifest.platform)}</span>
        <span>{architectureLabel(manifest.architecture)}</span>
        <span>{formatMiB(manifest.size_bytes, { positiveOnly: true })}</span>
        <span>{`Veröffentlicht ${formatDateTime(manifest.published_at)}`}</span>
        {check.required && <span className="badge update-required">ERFORDERLICHES UPDATE</span>}
      </div>
      <h3 id="update-release-heading">{releaseHeading(check)}</h3>
      <p className="update-release-notes">{manifest.notes.trim() ? manifest.notes : noNotesText}</p>
      <p className="update-release-source">
        {`Quelle: ${updateHost} · SHA-256: `}
        <code className="selectable">{manifest.sha256}</code>
      </p>
      {check.update_available && (
        <button
          type="button"
          className="btn btn-primary update-install"
          disabled={installing}
          aria-busy={installing || undefined}
          onClick={onInstall}
        >
          {installing ? <Spinner size="small" /> : <Icon name="download" size={16} />}
          {installing
            ? 'Update wird vorbereitet …'
            : `${manifest.version} herunterladen & installieren`}
        </button>
      )}
    </article>
  );
}
