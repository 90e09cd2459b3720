import { Icon } from './Icon';
import './errorBar.css';

interface ErrorBarProps {
  text: string;
  /** Shown as "Erneut laden" when given. */
  onRetry?: () => void;
}

/** A failed load across the view: shield icon, the text and a way to try again. */
export function ErrorBar({ text, onRetry }: ErrorBarProps) {
  return (
    <div className="error-bar" role="alert">
      <Icon name="shield" size={18} />
      <span>{text}</span>
      {onRetry && (
        <button type="button" className="btn btn-small" onClick={onRetry}>
          Erneut laden
        </button>
      )}
    </div>
  );
}
