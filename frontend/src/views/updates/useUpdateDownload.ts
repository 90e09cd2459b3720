import { useCallback, useEffect, useRef, useState } from 'react';
import type { TavonixPreparedUpdate } from '../../bridge/generated/records';
import * as UpdateService from '../../bridge/generated/UpdateService';
import { onEvent } from '../../bridge/runtime';
import {
  RateMeter,
  readProgressReport,
  updateProgressEvent,
  type DownloadProgress,
} from './downloadProgress';

export const downloadCancelledText = 'Download abgebrochen.';

export type DownloadOutcome =
  | { kind: 'prepared'; prepared: TavonixPreparedUpdate }
  | { kind: 'cancelled' }
  | { kind: 'failed'; error: unknown };

export interface UpdateDownload {
  /** Set while a download runs. */
  progress: DownloadProgress | null;
  /** The user asked to stop; the native side has not answered yet. */
  cancelling: boolean;
  /** Fetches and checks the package; expectedBytes fills the bar until the first report. */
  download: (expectedBytes: number) => Promise<DownloadOutcome>;
  cancel: () => void;
}

/**
 * DownloadLatest with its progress reports and a way to stop it. A stopped
 * download counts as cancelled however the call ends: its package is never
 * handed to the installer.
 */
export function useUpdateDownload(): UpdateDownload {
  const [progress, setProgress] = useState<DownloadProgress | null>(null);
  const [cancelling, setCancelling] = useState(false);
  const running = useRef<AbortController | null>(null);
  const stopListening = useRef<(() => void) | null>(null);

  useEffect(() => () => stopListening.current?.(), []);

  const download = useCallback(async (expectedBytes: number): Promise<DownloadOutcome> => {
    const controller = new AbortController();
    running.current = controller;
    const meter = new RateMeter();
    setCancelling(false);
    setProgress({
      phase: 'download',
      receivedBytes: 0,
      totalBytes: expectedBytes,
      bytesPerSecond: null,
    });
    const off = onEvent(updateProgressEvent, (data) => {
      const report = readProgressReport(data);
      if (!report || controller.signal.aborted) return;
      const rate =
        report.phase === 'download' ? meter.add(performance.now(), report.receivedBytes) : null;
      setProgress({ ...report, bytesPerSecond: rate });
    });
    stopListening.current = off;
    try {
      const prepared = await UpdateService.DownloadLatest({ signal: controller.signal });
      return controller.signal.aborted ? { kind: 'cancelled' } : { kind: 'prepared', prepared };
    } catch (error) {
      return controller.signal.aborted ? { kind: 'cancelled' } : { kind: 'failed', error };
    } finally {
      off();
      if (running.current === controller) {
        running.current = null;
        stopListening.current = null;
        setProgress(null);
        setCancelling(false);
      }
    }
  }, []);

  const cancel = useCallback(() => {
    const controller = running.current;
    if (!controller || controller.signal.aborted) return;
    controller.abort();
    setCancelling(true);
  }, []);

  return { progress, cancelling, download, cancel };
}
