import type { CustomerOperation, DashboardServer } from '../../bridge/generated/records';
import { Icon } from '../../components/Icon';
import {
  operationOutcome,
  operationPageLabel,
  operationStatusLabel,
} from '../../format/operations';
import {
  operationProgress,
  operationSubject,
  operationTime,
  outcomeSentences,
} from './operationsList';

interface OperationCardProps {
  operation: CustomerOperation;
  servers: readonly DashboardServer[];
}

export function OperationCard({ operation, servers }: OperationCardProps) {
  const outcome = operationOutcome(operation.status);
  const title = operationPageLabel(operation.type);
  const progress = operationProgress(operation);
  return (
    <li className="operation-card" data-outcome={outcome} data-testid="operation-card">
      <span className="operation-icon">
        <Icon
          name={operation.type.toLowerCase().includes('backup') ? 'download' : 'servers'}
          size={20}
        />
      </span>
      <div className="operation-main">
        <div className="operation-head">
          <div className="operation-titles">
            <strong>{title}</strong>
            <span>{operationSubject(operation, servers)}</span>
          </div>
          <span className="operation-status" data-outcome={outcome}>
            {operationStatusLabel(operation.status)}
          </span>
        </div>
        <p className="operation-sentence">{outcomeSentences[outcome]}</p>
        <div
          className="operation-bar"
          role="progressbar"
          aria-label={`Fortschritt: ${title}`}
          aria-valuemin={0}
          aria-valuemax={100}
          aria-valuenow={Math.round(progress.width)}
          aria-valuetext={progress.text}
        >
          <span style={{ width: `${progress.width}%` }} />
        </div>
        <div className="operation-foot">
          <span>{progress.text}</span>
          <span>{operationTime(operation)}</span>
        </div>
      </div>
    </li>
  );
}
