import { useCallback, useEffect, useState } from 'react';
import { updateCheckErrorText } from '../../bridge/errors';
import type { TavonixUpdateCheck } from '../../bridge/generated/records';
import * as UpdateService from '../../bridge/generated/UpdateService';
import { installerStartedText } from './releaseStatus';
import { downloadCancelledText, useUpdateDownload } from './useUpdateDownload';

/** The update panel: check on mount and on request, download, verify and start the installer. */
export function useUpdatePanel() {
  const [check, setCheck] = useState<TavonixUpdateCheck | null>(null);
  const [checking, setChecking] = useState(true);
  const [installing, setInstalling] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [progressText, setProgressText] = useState<string | null>(null);
  // A download the user stopped: said calmly, not as a failure.
  const [notice, setNotice] = useState<string | null>(null);
  const { progress, cancelling, download, cancel } = useUpdateDownload();

  const fetchCheck = useCallback(
    () =>
      UpdateService.Latest()
        .then(setCheck, (failure: unknown) => {
          setCheck(null);
          setError(updateCheckErrorText(failure));
        })
        .finally(() => setChecking(false)),
    [],
  );

  useEffect(() => {
    void fetchCheck();
  }, [fetchCheck]);

  const recheck = () => {
    if (checking || installing) return;
    setChecking(true);
    setError(null);
    setNotice(null);
    void fetchCheck();
  };

  const install = async () => {
    const manifest = check?.manifest;
    if (!manifest || installing) return;
    setInstalling(true);
    setError(null);
    setNotice(null);
    setProgressText('Update wird heruntergeladen und geprüft …');
    try {
      const outcome = await download(manifest.size_bytes);
      if (outcome.kind === 'cancelled') {
        setProgressText(null);
        setNotice(downloadCancelledText);
        return;
      }
      if (outcome.kind === 'failed') throw outcome.error;
      setProgressText('Update ist geprüft. Installer wird gestartet …');
      await UpdateService.InstallPrepared();
      setProgressText(installerStartedText(manifest.platform));
    } catch (failure) {
      setError(updateCheckErrorText(failure));
      setProgressText(null);
    } finally {
      setInstalling(false);
    }
  };

  return {
    check,
    checking,
    installing,
    error,
    progressText,
    notice,
    progress,
    cancelling,
    recheck,
    install: () => void install(),
    cancel,
  };
}
