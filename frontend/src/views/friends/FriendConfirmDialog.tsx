import { useId, useRef } from 'react';
import { ErrorLine } from '../../components/Panel';
import { useDialogFocus } from '../../components/useDialogFocus';
import { userName } from '../../format/names';
import type { Confirmation } from './useFriendsPage';
import './friendDialogs.css';

interface FriendConfirmDialogProps {
  confirmation: Confirmation;
  busy: boolean;
  onCancel: () => void;
  onConfirm: () => void;
}

const texts = {
  block: {
    eyebrow: 'BENUTZER BLOCKIEREN',
    text: 'Wenn du diese Person blockierst, wird eine bestehende Freundschaft automatisch beendet.',
    confirm: 'Blockieren',
  },
  remove: {
    eyebrow: 'FREUNDSCHAFT ENTFERNEN',
    text: 'Die Freundschaft wird aus deinem Halvenkor-Konto entfernt.',
    confirm: 'Entfernen',
  },
} as const;

/** Asks before a friendship ends; focus starts on the safe answer. */
export function FriendConfirmDialog({
  confirmation,
  busy,
  onCancel,
  onConfirm,
}: FriendConfirmDialogProps) {
  const cancelRef = useRef<HTMLButtonElement>(null);
  const { dialogRef, onKeyDown } = useDialogFocus<HTMLDivElement>(onCancel, cancelRef);
  const headingId = useId();
  const textId = useId();
  const { eyebrow, text, confirm } = texts[confirmation.kind];
  return (
    <div
      className="friend-dialog-backdrop"
      // Keeps focus in the dialog when the backdrop is pressed.
      onMouseDown={(event) => event.target === event.currentTarget && event.preventDefault()}
    >
      <div
        ref={dialogRef}
        className="friend-dialog friend-confirm-dialog"
        role="alertdialog"
        aria-modal="true"
        aria-labelledby={headingId}
        aria-describedby={textId}
        tabIndex={-1}
        onKeyDown={onKeyDown}
      >
        <span className="friend-dialog-eyebrow">{eyebrow}</span>
        <h2 id={headingId}>{userName(confirmation.friend)}</h2>
        <p id={textId} className="friend-dialog-hint">
          {text}
        </p>
        <ErrorLine error={confirmation.error} />
        <div className="friend-confirm-actions">
          <button ref={cancelRef} type="button" className="btn" onClick={onCancel}>
            Abbrechen
          </button>
          <button
            type="button"
            className="btn btn-danger"
            disabled={busy}
            aria-busy={busy || undefined}
            onClick={onConfirm}
          >
            {confirm}
          </button>
        </div>
      </div>
    </div>
  );
}
