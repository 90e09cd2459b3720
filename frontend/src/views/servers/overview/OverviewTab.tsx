import { useState } from 'react';
import { serverErrorText } from '../../../bridge/errors';
import { ErrorLine, Panel, SuccessLine } from '../../../components/Panel';
import { useConfirm } from '../../../components/useConfirm';
import { formatDateTime } from '../../../format/dates';
import { BusyButton } from '../BusyButton';
import type { ServerTabProps } from '../serverTab';
import { CapabilityBadges } from './CapabilityBadges';
import { LifecyclePanel } from './LifecyclePanel';
import { MetricCards } from './MetricCards';
import { MetricHistoryChart } from './MetricHistoryChart';
import { ServerInfoPanel } from './ServerInfoPanel';
import {
  lifecycleCalls,
  lifecycleMessages,
  reinstallQuestion,
  type LifecycleKind,
} from './lifecycleActions';
import { useLiveServerData } from './useLiveServerData';
import './overview.css';

// A second look once the platform has had time to act on the request.
const followUpMs = 1800;

function freshnessText(sampledAt: string | null, lastObservedAt: string | null): string {
  if (sampledAt) return `Stand der Serverdaten: ${formatDateTime(sampledAt)}`;
  if (lastObservedAt) return `Zuletzt aktualisiert: ${formatDateTime(lastObservedAt)}`;
  return 'Noch keine aktuellen Serverdaten verfügbar.';
}

export function OverviewTab({ detail, onChanged }: ServerTabProps) {
  const serverId = detail.id;
  const { live, history, connection, refreshLive } = useLiveServerData(detail);
  const [busy, setBusy] = useState<LifecycleKind | 'metrics' | null>(null);
  const [message, setMessage] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [confirm, confirmDialog] = useConfirm();

  // Runs one user action; its result is the success message, if any.
  const perform = async (kind: LifecycleKind | 'metrics', work: () => Promise<string | null>) => {
    setBusy(kind);
    setError(null);
    setMessage(null);
    try {
      setMessage(await work());
    } catch (failure) {
      setError(serverErrorText(failure));
    } finally {
      setBusy(null);
    }
  };

  const refresh = () =>
    perform('metrics', async () =>
      (await refreshLive()) ? 'Neue Live-Daten werden geladen.' : null,
    );

  const runAction = async (kind: LifecycleKind) => {
    if (
      kind === 'reinstall' &&
      !(await confirm(reinstallQuestion, { confirmLabel: 'Neu installieren' }))
    )
      return;
    await perform(kind, async () => {
      await lifecycleCalls[kind](serverId);
      onChanged();
      window.setTimeout(onChanged, followUpMs);
      return lifecycleMessages[kind];
    });
  };

  return (
    <div className="overview">
      <Panel
        eyebrow="SERVERSTATUS"
        heading="Aktuelle Serverdaten"
        className="overview-status"
        actions={
          <>
            <BusyButton
              label="Live-Daten aktualisieren"
              icon="download"
              busy={busy === 'metrics'}
              disabled={busy !== null}
              className="btn btn-small"
              onClick={() => void refresh()}
            />
            {detail.capabilities.lifecycle.status && (
              <BusyButton
                label="Status prüfen"
                icon="servers"
                busy={busy === 'status'}
                disabled={busy !== null}
                className="btn btn-small"
                onClick={() => void runAction('status')}
              />
            )}
          </>
        }
      >
        <MetricCards metrics={live.metrics} storage={live.storage} maintenance={live.maintenance} />
        <MetricHistoryChart history={history} />
        <p className="overview-footer">{freshnessText(live.sampledAt, detail.last_observed_at)}</p>
      </Panel>
      <div className="overview-columns">
        <ServerInfoPanel detail={detail} />
        <LifecyclePanel
          detail={detail}
          connection={connection}
          busy={busy}
          onAction={(kind) => void runAction(kind)}
        >
          {error ? <ErrorLine error={error} /> : <SuccessLine message={message} />}
          <CapabilityBadges
            capabilities={detail.capabilities}
            joinSupported={connection?.join_supported === true}
          />
        </LifecyclePanel>
      </div>
      {confirmDialog}
    </div>
  );
}
