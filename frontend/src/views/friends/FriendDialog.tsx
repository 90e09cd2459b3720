import { useId, type ReactNode, type RefObject } from 'react';
import { Icon } from '../../components/Icon';
import { useDialogFocus } from '../../components/useDialogFocus';
import './friendDialogs.css';

interface FriendDialogProps {
  eyebrow: string;
  heading: string;
  onClose: () => void;
  /** The control that takes focus first; the first control when not given. */
  initialFocus?: RefObject<HTMLElement | null>;
  className?: string;
  children: ReactNode;
}

/** A modal social dialog over a backdrop; the backdrop, Escape and the close button close it. */
export function FriendDialog({
  eyebrow,
  heading,
  onClose,
  initialFocus,
  className,
  children,
}: FriendDialogProps) {
  const { dialogRef, onKeyDown } = useDialogFocus<HTMLElement>(onClose, initialFocus);
  const headingId = useId();
  return (
    <div
      className="friend-dialog-backdrop"
      onMouseDown={(event) => event.target === event.currentTarget && onClose()}
    >
      <section
        ref={dialogRef}
        className={className ? `friend-dialog ${className}` : 'friend-dialog'}
        role="dialog"
        aria-modal="true"
        aria-labelledby={headingId}
        tabIndex={-1}
        onKeyDown={onKeyDown}
      >
        <header className="friend-dialog-head">
          <div>
            <span className="friend-dialog-eyebrow">{eyebrow}</span>
            <h2 id={headingId}>{heading}</h2>
          </div>
          <button type="button" className="icon-button" aria-label="Schließen" onClick={onClose}>
            <Icon name="close" />
          </button>
        </header>
        {children}
      </section>
    </div>
  );
}
