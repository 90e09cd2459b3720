import {
  useCallback,
  useEffect,
  useRef,
  useState,
  type KeyboardEvent,
  type ReactNode,
} from 'react';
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
  const confirmRef = useRef<HTMLButtonElement>(null);

  // Focus starts on the safe answer and returns where it was on close.
  useEffect(() => {
    const previous = document.activeElement as HTMLElement | null;
    cancelRef.current?.focus();
    return () => previous?.focus?.();
  }, []);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      onAnswer(false);
    } else if (event.key === 'Tab') {
      event.preventDefault();
      const next = document.activeElement === cancelRef.current ? confirmRef : cancelRef;
      next.current?.focus();
    }
  };

  return (
    <div className="confirm-backdrop" onKeyDown={onKeyDown}>
      <div
        className="confirm-dialog"
        role="alertdialog"
        aria-modal="true"
        aria-labelledby="confirm-dialog-message"
      >
        <p id="confirm-dialog-message">{message}</p>
        <div className="confirm-actions">
          <button ref={cancelRef} type="button" className="btn" onClick={() => onAnswer(false)}>
            Abbrechen
          </button>
          <button
            ref={confirmRef}
            type="button"
            className="btn btn-danger"
            onClick={() => onAnswer(true)}
          >
            {confirmLabel}
          </button>
        </div>
      </div>
    </div>
  );
}
