import type { ReactNode } from 'react';
import './panel.css';

interface PanelProps {
  eyebrow: string;
  heading: string;
  /** Buttons or status shown at the right of the head. */
  actions?: ReactNode;
  /** Shown in the error style under the head when set. */
  error?: string | null;
  className?: string;
  testId?: string;
  children?: ReactNode;
}

/** A content panel: upper-case eyebrow, heading, actions, error line, content. */
export function Panel({
  eyebrow,
  heading,
  actions,
  error,
  className,
  testId,
  children,
}: PanelProps) {
  return (
    <section className={className ? `panel ${className}` : 'panel'} data-testid={testId}>
      <header className="panel-head">
        <div className="panel-titles">
          <span className="panel-eyebrow">{eyebrow}</span>
          <h2 className="panel-heading">{heading}</h2>
        </div>
        {actions && <div className="panel-actions">{actions}</div>}
      </header>
      <ErrorLine error={error} />
      {children}
    </section>
  );
}

/** One error text in the error style; nothing when unset. */
export function ErrorLine({ error }: { error?: string | null }) {
  if (!error) return null;
  return (
    <p className="panel-error" role="alert">
      {error}
    </p>
  );
}

/** A success note in the success style; nothing when unset. */
export function SuccessLine({ message }: { message?: string | null }) {
  if (!message) return null;
  return (
    <p className="panel-success" role="status">
      {message}
    </p>
  );
}

interface EmptyStateProps {
  icon: ReactNode;
  title: string;
  text?: string;
}

/** Centred icon, title and text for an empty list. */
export function EmptyState({ icon, title, text }: EmptyStateProps) {
  return (
    <div className="empty-state">
      <span className="empty-state-icon">{icon}</span>
      <strong>{title}</strong>
      {text && <p>{text}</p>}
    </div>
  );
}
