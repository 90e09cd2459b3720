import { formatMiB } from './updateFormat';

/** Sent by the native side while DownloadLatest fetches and checks the package. */
export const updateProgressEvent = 'tavonix:update:progress';

export type DownloadPhase = 'download' | 'verify';

export interface ProgressReport {
  phase: DownloadPhase;
  receivedBytes: number;
  totalBytes: number;
}

export interface DownloadProgress extends ProgressReport {
  /** Bytes per second over the last few seconds; null until it can be told. */
  bytesPerSecond: number | null;
}

const countable = (value: unknown): value is number =>
  typeof value === 'number' && Number.isFinite(value) && value >= 0;

/** The event's data, or null when it is not a progress report. */
export function readProgressReport(data: unknown): ProgressReport | null {
  if (typeof data !== 'object' || data === null) return null;
  const { phase, received_bytes, total_bytes } = data as Record<string, unknown>;
  if (phase !== 'download' && phase !== 'verify') return null;
  if (!countable(received_bytes) || !countable(total_bytes)) return null;
  return { phase, receivedBytes: received_bytes, totalBytes: total_bytes };
}

interface Sample {
  at: number;
  bytes: number;
}

// The rate follows the line's recent speed rather than the whole average, and
// waits for a short span so the first packets do not show absurd values.
const rateWindowMs = 3000;
const shortestSpanMs = 250;

/** The download rate from (time, bytes received) samples. */
export class RateMeter {
  private samples: Sample[] = [];

  add(at: number, bytes: number): number | null {
    const last = this.samples.at(-1);
    // A report of fewer bytes starts a new transfer.
    if (last && bytes < last.bytes) this.samples = [];
    this.samples.push({ at, bytes });
    while (this.samples.length > 2 && at - this.samples[1].at >= rateWindowMs) {
      this.samples.shift();
    }
    const first = this.samples[0];
    const span = at - first.at;
    return span >= shortestSpanMs ? ((bytes - first.bytes) * 1000) / span : null;
  }
}

/** Whole percent of the package, 0 when the size is not known yet. */
export function progressPercent({ receivedBytes, totalBytes }: ProgressReport): number {
  if (totalBytes <= 0) return 0;
  return Math.min(100, Math.floor((receivedBytes / totalBytes) * 100));
}

export function progressPhaseText(phase: DownloadPhase): string {
  return phase === 'verify' ? 'Paket wird geprüft …' : 'Update wird heruntergeladen …';
}

/** "3.2 MiB von 12.0 MiB · 1.4 MiB/s"; the rate only while downloading. */
export function progressAmountText(progress: DownloadProgress): string {
  const amount = `${formatMiB(progress.receivedBytes)} von ${formatMiB(progress.totalBytes, { positiveOnly: true })}`;
  if (progress.phase !== 'download' || progress.bytesPerSecond === null) return amount;
  return `${amount} · ${formatMiB(progress.bytesPerSecond)}/s`;
}
