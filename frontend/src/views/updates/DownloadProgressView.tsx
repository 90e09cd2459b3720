import {
  progressAmountText,
  progressPercent,
  progressPhaseText,
  type DownloadProgress,
} from './downloadProgress';

interface DownloadProgressViewProps {
  progress: DownloadProgress;
  cancelling: boolean;
  onCancel: () => void;
}

/** The running download: phase, bar, amount and rate, and the way to stop it. */
export function DownloadProgressView({
  progress,
  cancelling,
  onCancel,
}: DownloadProgressViewProps) {
  const percent = progressPercent(progress);
  const amount = progressAmountText(progress);
  const phase = progressPhaseText(progress.phase);
  return (
    <div className="update-download" data-phase={progress.phase} data-testid="update-download">
      <div className="update-download-head">
        <span>{phase}</span>
        <span className="update-download-percent">{`${percent} %`}</span>
      </div>
      <div
        className="update-download-bar"
        role="progressbar"
        aria-label="Fortschritt des Updates"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent}
        aria-valuetext={`${phase} ${percent} % · ${amount}`}
      >
        <span style={{ width: `${percent}%` }} />
      </div>
      <div className="update-download-foot">
        <span data-testid="update-download-amount">{amount}</span>
        {/* The button that started the download is disabled now; focus moves here. */}
        <button
          type="button"
          className="btn btn-small"
          autoFocus
          disabled={cancelling}
          aria-busy={cancelling || undefined}
          onClick={onCancel}
        >
          {cancelling ? 'Wird abgebrochen …' : 'Abbrechen'}
        </button>
      </div>
    </div>
  );
}
