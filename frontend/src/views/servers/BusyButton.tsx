import { Icon, type IconName } from '../../components/Icon';
import { Spinner } from '../../components/Spinner';

interface BusyButtonProps {
  label: string;
  icon: IconName;
  /** While true the icon turns into a spinner and busyLabel (if any) replaces the label. */
  busy: boolean;
  busyLabel?: string;
  disabled?: boolean;
  title?: string;
  className?: string;
  onClick: () => void;
}

/** A button for a server action that shows its progress in place. */
export function BusyButton({
  label,
  icon,
  busy,
  busyLabel,
  disabled,
  title,
  className = 'btn',
  onClick,
}: BusyButtonProps) {
  return (
    <button
      type="button"
      className={className}
      disabled={disabled}
      title={title}
      aria-busy={busy || undefined}
      onClick={onClick}
    >
      {busy ? <Spinner size="small" /> : <Icon name={icon} size={15} />}
      <span>{busy && busyLabel ? busyLabel : label}</span>
    </button>
  );
}
