import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { useDialogFocus } from './useDialogFocus';
import './confirmDialog.css';

interface Pending {
  message: string;
  confirmLabel: string;
  resolve: (confirmed: boolean) => void;
}

export interface ConfirmOptions {
  /** Label of the confirming button; "Bestätigen" when not given. */
  confirmLabel?: string;
}

/**
 * An in-window confirmation: `confirm(message)` shows the dialog and resolves
 * with the user's answer; render `dialog` once where the view is.
 */
export function useConfirm(): [
  (message: string, options?: ConfirmOptions) => Promise<boolean>,
  ReactNode,
] {
  const [pending, setPending] = useState<Pending | null>(null);
  const pendingRef = useRef<Pending | null>(null);

  const confirm = useCallback((message: string, options?: ConfirmOptions) => {
    pendingRef.current?.resolve(false);
    return new Promise<boolean>((resolve) => {
      const next = { message, confirmLabel: options?.confirmLabel ?? 'Bestätigen', resolve };
      pendingRef.current = next;
      setPending(next);
    });
  }, []);

  const answer = useCallback((confirmed: boolean) => {
    pendingRef.current?.resolve(confirmed);
    pendingRef.current = null;
    setPending(null);
  }, []);

  // A view that goes away while asking counts as declined.
  useEffect(() => () => pendingRef.current?.resolve(false), []);

  const dialog = pending ? (
    <ConfirmDialog
      message={pending.message}
      confirmLabel={pending.confirmLabel}
      onAnswer={answer}
    />
  ) : null;
  return [confirm, dialog];
}

interface ConfirmDialogProps {
  message: string;
  confirmLabel: string;
  onAnswer: (confirmed: boolean) => void;
}

function ConfirmDialog({ message, confirmLabel, onAnswer }: ConfirmDialogProps) {
  const cancelRef = useRef<HTMLButtonElement>(null);
  // Focus starts on the safe answer; Escape declines.
  const { dialogRef, onKeyDown } = useDialogFocus<HTMLDivElement>(() => onAnswer(false), cancelRef);

  return (
    <div
      className="confirm-backdrop"
      // Keeps focus in the dialog when the backdrop is pressed.
      onMouseDown={(event) => event.target === event.currentTarget && event.preventDefault()}
    >
      <div
        ref={dialogRef}
        className="confirm-dialog"
        role="alertdialog"
        aria-modal="true"
        aria-labelledby="confirm-dialog-message"
        tabIndex={-1}
        onKeyDown={onKeyDown}
      >
        <p id="confirm-dialog-message">{message}</p>
        <div className="confirm-actions">
          <button ref={cancelRef} type="button" className="btn" onClick={() => onAnswer(false)}>
            Abbrechen
          </button>
          <button type="button" className="btn btn-danger" onClick={() => onAnswer(true)}>
            {confirmLabel}
          </button>
        </div>
      </div>
    </div>
  );
}
