import type { CustomerOperation } from '../../../bridge/generated/records';
import { formatDateTime } from '../../../format/dates';
import { operationLabel, operationStatusLabel } from '../../../format/operations';
import { StateDot } from '../StateDot';

const clampPercent = (value: number) => Math.min(100, Math.max(0, value));

export function ActivityRow({ operation }: { operation: CustomerOperation }) {
  const label = operationLabel(operation.type);
  const status = operationStatusLabel(operation.status);
  const progress = typeof operation.progress === 'number' ? clampPercent(operation.progress) : null;
  const progressText = progress === null ? status : `${Math.round(progress)} %`;
  return (
    <li className="activity-row" data-testid="operation-row">
      <StateDot status={operation.status} />
      <div className="activity-main">
        <div className="activity-title">
          <strong>{label}</strong>
          <span>{status}</span>
        </div>
        <div
          className="activity-bar"
          role="progressbar"
          aria-label={`Fortschritt: ${label}`}
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={progress ?? 0}
          aria-valuetext={progressText}
        >
          <span style={{ width: `${progress ?? 0}%` }} />
        </div>
      </div>
      <div className="activity-side">
        <strong>{progressText}</strong>
        <span>{formatDateTime(operation.created_at)}</span>
      </div>
    </li>
  );
}
