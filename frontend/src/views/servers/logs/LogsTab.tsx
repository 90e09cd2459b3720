import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { serverErrorText } from '../../../bridge/errors';
import { DownloadLogs, Logs, RefreshLogs } from '../../../bridge/generated/ServerService';
import { saveBinaryPayload } from '../../../bridge/results';
import { Panel } from '../../../components/Panel';
import { formatDateTime } from '../../../format/dates';
import { BusyButton } from '../BusyButton';
import { LoadingLine } from '../LoadingLine';
import type { ServerTabProps } from '../serverTab';
import './logs.css';

const logLines = 500;

type LogsBusy = 'load' | 'refresh' | 'download' | null;

export function LogsTab({ detail, serverName }: ServerTabProps) {
  const serverId = detail.id;
  const [lines, setLines] = useState<string[]>([]);
  const [collectedAt, setCollectedAt] = useState<string | null>(null);
  const [loaded, setLoaded] = useState(false);
  const [busy, setBusy] = useState<LogsBusy>('load');
  const [error, setError] = useState<string | null>(null);
  const boxRef = useRef<HTMLPreElement>(null);
  const active = useRef(true);

  useEffect(() => {
    active.current = true;
    return () => {
      active.current = false;
    };
  }, []);

  // Runs one call with the buttons locked; failures keep what is shown.
  const run = useCallback(async (kind: Exclude<LogsBusy, null>, work: () => Promise<void>) => {
    setBusy(kind);
    setError(null);
    try {
      await work();
    } catch (failure) {
      if (active.current) setError(serverErrorText(failure));
    } finally {
      if (active.current) setBusy(null);
    }
  }, []);

  const load = useCallback(
    (kind: 'load' | 'refresh') =>
      run(kind, async () => {
        if (kind === 'refresh') await RefreshLogs(serverId);
        const received = await Logs(serverId, logLines);
        if (!active.current) return;
        setLines(received.logs);
        setCollectedAt(received.collected_at);
        setLoaded(true);
      }),
    [run, serverId],
  );

  useEffect(() => {
    void load('load');
  }, [load]);

  // The newest lines are at the end; each load shows them first.
  useLayoutEffect(() => {
    const box = boxRef.current;
    if (box) box.scrollTop = box.scrollHeight;
  }, [lines]);

  const download = () =>
    run('download', async () => {
      saveBinaryPayload(await DownloadLogs(serverId), `${serverName}-logs.txt`);
    });

  return (
    <Panel
      eyebrow="LOGS"
      heading="Gameserver-Protokoll"
      className="logs-tab"
      error={error}
      actions={
        <>
          <BusyButton
            label="Neu laden"
            icon="refresh"
            busy={busy === 'refresh'}
            disabled={busy !== null}
            className="btn btn-small"
            onClick={() => void load('refresh')}
          />
          <BusyButton
            label="Download"
            icon="download"
            busy={busy === 'download'}
            disabled={busy !== null}
            className="btn btn-small"
            onClick={() => void download()}
          />
        </>
      }
    >
      {!loaded && busy === 'load' && <LoadingLine text="Logs werden geladen …" />}
      {loaded &&
        (lines.length > 0 ? (
          <pre
            ref={boxRef}
            className="logs-box"
            role="region"
            tabIndex={0}
            aria-label="Logzeilen"
            aria-busy={busy === 'refresh' || undefined}
          >
            {lines.join('\n')}
          </pre>
        ) : (
          <p className="logs-empty">Noch keine Logzeilen verfügbar.</p>
        ))}
      <p className="logs-stand">Stand: {formatDateTime(collectedAt)}</p>
    </Panel>
  );
}
