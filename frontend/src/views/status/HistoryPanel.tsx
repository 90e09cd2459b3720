import type { PlatformStatus, PlatformStatusHistory } from '../../bridge/generated/records';
import { Panel } from '../../components/Panel';
import { historyTracks } from './statusHistory';
import './status.css';

interface HistoryPanelProps {
  status: PlatformStatus | null;
  history: PlatformStatusHistory | null;
}

/** The last 24 hours of each service as a row of points. */
export function HistoryPanel({ status, history }: HistoryPanelProps) {
  return (
    <Panel
      eyebrow="LETZTE 24 STUNDEN"
      heading="Statusverlauf"
      actions={
        <span className="status-note">
          {history ? `${history.count} Statusänderungen` : 'Wird geladen'}
        </span>
      }
      className="status-history"
    >
      {history ? (
        <ul className="status-track-list">
          {historyTracks(status, history).map((track) => (
            <li key={track.code} className="status-track" data-testid="status-track">
              <div className="status-track-head">
                <strong>{track.name}</strong>
                <span>{track.changes} Änderungen</span>
              </div>
              <div className="status-track-points">
                {track.points.map((point, index) => (
                  <span
                    key={index}
                    className="status-point"
                    data-tone={point.tone}
                    role="img"
                    aria-label={point.tooltip}
                    title={point.tooltip}
                  />
                ))}
              </div>
            </li>
          ))}
        </ul>
      ) : (
        <p className="status-note">Noch kein Statusverlauf geladen</p>
      )}
    </Panel>
  );
}
