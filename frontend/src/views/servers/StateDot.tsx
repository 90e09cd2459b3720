import './stateDot.css';

/** A dot coloured by an operation or backup status; the class is the status itself. */
export function StateDot({ status }: { status: string }) {
  return <span className={`state-dot ${status.toLowerCase()}`} aria-hidden="true" />;
}
