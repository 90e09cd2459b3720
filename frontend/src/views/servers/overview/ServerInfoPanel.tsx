import type { GameserverDetail } from '../../../bridge/generated/records';
import { Panel } from '../../../components/Panel';
import { StatusDot } from '../../../components/StatusDot';
import { formatDateTime } from '../../../format/dates';
import { serverStatus } from '../../../format/serverStatus';

export function ServerInfoPanel({ detail }: { detail: GameserverDetail }) {
  const status = serverStatus(detail);
  return (
    <Panel eyebrow="DETAILS" heading="Serverinformationen">
      <dl className="info-pairs">
        <div>
          <dt>Status</dt>
          <dd>
            <span className="status-badge" data-tone={status.tone}>
              <StatusDot tone={status.tone} />
              {status.label}
            </span>
          </dd>
        </div>
        <div>
          <dt>Region</dt>
          <dd>{detail.region?.label || 'Nicht angegeben'}</dd>
        </div>
        <div>
          <dt>Spiel</dt>
          <dd>{detail.game_type}</dd>
        </div>
        <div>
          <dt>Erstellt am</dt>
          <dd>{formatDateTime(detail.created_at)}</dd>
        </div>
      </dl>
    </Panel>
  );
}
