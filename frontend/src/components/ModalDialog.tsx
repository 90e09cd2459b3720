import type { ReactNode, RefObject } from 'react';
import { useDialogFocus } from './useDialogFocus';
import './modalDialog.css';

interface ModalDialogProps {
  /** The dialog's accessible name. */
  label: string;
  onClose: () => void;
  className?: string;
  /** Where focus starts; the first control when not given. */
  initialFocus?: RefObject<HTMLElement | null>;
  /** False: pressing the backdrop keeps the dialog open (Escape still calls onClose). */
  backdropCloses?: boolean;
  children: ReactNode;
}

/** A modal dialog over a backdrop; pressing the backdrop itself or Escape closes it. */
export function ModalDialog({
  label,
  onClose,
  className,
  initialFocus,
  backdropCloses = true,
  children,
}: ModalDialogProps) {
  const { dialogRef, onKeyDown } = useDialogFocus<HTMLElement>(onClose, initialFocus);
  return (
    <div
      className="modal-backdrop"
      onMouseDown={(event) => {
        if (event.target !== event.currentTarget) return;
        // Focus stays in the dialog either way.
        if (backdropCloses) onClose();
        else event.preventDefault();
      }}
    >
      <section
        ref={dialogRef}
        className={className ? `modal-dialog ${className}` : 'modal-dialog'}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        tabIndex={-1}
        onKeyDown={onKeyDown}
      >
        {children}
      </section>
    </div>
  );
}
