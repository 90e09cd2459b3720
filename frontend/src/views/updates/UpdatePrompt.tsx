import { useState } from 'react';
import { updateHost } from '../../bridge/buildSettings';
import { updateInstallErrorText } from '../../bridge/errors';
import * as UpdateService from '../../bridge/generated/UpdateService';
import { ErrorBar } from '../../components/ErrorBar';
import { Eyebrow } from '../../components/Eyebrow';
import { Icon } from '../../components/Icon';
import { ModalDialog } from '../../components/ModalDialog';
import { Spinner } from '../../components/Spinner';
import { DownloadProgressView } from './DownloadProgressView';
import { installerStartedText, noNotesText } from './releaseStatus';
import { formatMiB } from './updateFormat';
import { downloadCancelledText, useUpdateDownload } from './useUpdateDownload';
import { useUpdateOffer, type UpdateOffer } from './useUpdateOffer';
import './updates.css';

type PromptState = 'idle' | 'download' | 'launch';

/** The window's own offer of a newer release; rendered by the application root. */
export function UpdatePrompt() {
  const [busy, setBusy] = useState(false);
  const { offer, dismiss } = useUpdateOffer(busy);
  if (!offer) return null;
  return (
    <UpdatePromptDialog
      key={offer.manifest.version}
      offer={offer}
      onDismiss={dismiss}
      onBusy={setBusy}
    />
  );
}

interface UpdatePromptDialogProps {
  offer: UpdateOffer;
  onDismiss: () => void;
  /** Told whenever the dialog leaves or returns to its idle state. */
  onBusy: (busy: boolean) => void;
}

function UpdatePromptDialog({ offer, onDismiss, onBusy }: UpdatePromptDialogProps) {
  const { manifest, required } = offer;
  const [state, setState] = useState<PromptState>('idle');
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const [started, setStarted] = useState(false);
  const { progress, cancelling, download, cancel } = useUpdateDownload();
  const idle = state === 'idle';
  // Until the installer has been started; then the dialog only waits.
  const working = !idle && !started;

  const enter = (next: PromptState) => {
    setState(next);
    onBusy(next !== 'idle');
  };

  const install = async () => {
    if (!idle) return;
    setError(null);
    setNotice(null);
    enter('download');
    const outcome = await download(manifest.size_bytes);
    if (outcome.kind !== 'prepared') {
      if (outcome.kind === 'cancelled') setNotice(downloadCancelledText);
      else setError(updateInstallErrorText(outcome.error));
      enter('idle');
      return;
    }
    enter('launch');
    try {
      await UpdateService.InstallPrepared();
      // The installer takes over; the dialog stays as it is.
      setStarted(true);
    } catch (failure) {
      setError(updateInstallErrorText(failure));
      enter('idle');
    }
  };

  const later = () => {
    if (idle && !required) onDismiss();
  };

  const installLabel =
    state === 'download'
      ? 'Wird heruntergeladen …'
      : state === 'launch'
        ? 'Installer wird gestartet …'
        : 'Update installieren';

  return (
    <ModalDialog
      label="Tavonix-Update verfügbar"
      onClose={later}
      backdropCloses={false}
      className="update-prompt"
    >
      <header className="update-prompt-head">
        <span className="update-prompt-icon">
          <Icon name="download" size={22} />
        </span>
        <div className="update-prompt-titles">
          <Eyebrow>HALVENKOR TAVONIX</Eyebrow>
          <h2>Update verfügbar</h2>
        </div>
      </header>
      <div className="update-prompt-body">
        <p>
          Eine neue Tavonix-Version für <strong>{manifest.platform}</strong> /{' '}
          <strong>{manifest.architecture}</strong> ist verfügbar.
        </p>
        <div className="update-prompt-release">
          <strong>{`Tavonix ${manifest.version}`}</strong>
          <span>{`${formatMiB(manifest.size_bytes)} · SHA-256-verifiziert`}</span>
        </div>
        <p className="update-prompt-notes">
          {manifest.notes.trim() ? manifest.notes : noNotesText}
        </p>
        {progress && (
          <DownloadProgressView progress={progress} cancelling={cancelling} onCancel={cancel} />
        )}
        {notice && (
          <p className="update-line" role="status">
            <Icon name="info" size={16} />
            {notice}
          </p>
        )}
        {started && (
          <p className="update-line" role="status">
            <Icon name="download" size={16} />
            {installerStartedText(manifest.platform)}
          </p>
        )}
        {error && <ErrorBar text={error} />}
        <p className="update-prompt-source">
          Das Update wird ausschließlich von <code>{updateHost}</code> geladen. Tavonix prüft Größe,
          SHA-256 und plattformspezifische Paketdaten, bevor der Installer gestartet wird.
        </p>
      </div>
      <footer className="update-prompt-foot">
        <button type="button" className="btn" disabled={!idle || required} onClick={later}>
          {required ? 'Dieses Update ist erforderlich' : 'Später'}
        </button>
        <button
          type="button"
          className="btn btn-primary"
          disabled={!idle}
          aria-busy={working || undefined}
          onClick={() => void install()}
        >
          {working ? <Spinner size="small" /> : <Icon name="download" size={16} />}
          {installLabel}
        </button>
      </footer>
    </ModalDialog>
  );
}
