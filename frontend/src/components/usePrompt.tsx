import {
  useCallback,
  useEffect,
  useId,
  useRef,
  useState,
  type FormEvent,
  type ReactNode,
} from 'react';
import { useDialogFocus } from './useDialogFocus';
import './confirmDialog.css';
import './promptDialog.css';

export interface PromptOptions {
  /** Text the field starts with; empty when not given. */
  initialValue?: string;
  /** Label of the confirming button; "Übernehmen" when not given. */
  confirmLabel?: string;
}

interface Pending {
  /** Tells one question from the next, so each starts with its own text. */
  id: number;
  label: string;
  initialValue: string;
  confirmLabel: string;
  resolve: (value: string | null) => void;
}

/**
 * An in-window question for one line of text: `prompt(label)` shows the
 * dialog and resolves with the entered text, or null when cancelled; render
 * `dialog` once where the view is.
 */
export function usePrompt(): [
  (label: string, options?: PromptOptions) => Promise<string | null>,
  ReactNode,
] {
  const [pending, setPending] = useState<Pending | null>(null);
  const pendingRef = useRef<Pending | null>(null);
  const asked = useRef(0);

  const prompt = useCallback((label: string, options?: PromptOptions) => {
    pendingRef.current?.resolve(null);
    asked.current += 1;
    const id = asked.current;
    return new Promise<string | null>((resolve) => {
      const next = {
        id,
        label,
        initialValue: options?.initialValue ?? '',
        confirmLabel: options?.confirmLabel ?? 'Übernehmen',
        resolve,
      };
      pendingRef.current = next;
      setPending(next);
    });
  }, []);

  const answer = useCallback((value: string | null) => {
    pendingRef.current?.resolve(value);
    pendingRef.current = null;
    setPending(null);
  }, []);

  // A view that goes away while asking counts as cancelled.
  useEffect(() => () => pendingRef.current?.resolve(null), []);

  const dialog = pending ? (
    <PromptDialog
      key={pending.id}
      label={pending.label}
      initialValue={pending.initialValue}
      confirmLabel={pending.confirmLabel}
      onAnswer={answer}
    />
  ) : null;
  return [prompt, dialog];
}

interface PromptDialogProps {
  label: string;
  initialValue: string;
  confirmLabel: string;
  onAnswer: (value: string | null) => void;
}

function PromptDialog({ label, initialValue, confirmLabel, onAnswer }: PromptDialogProps) {
  const [value, setValue] = useState(initialValue);
  const inputRef = useRef<HTMLInputElement>(null);
  const { dialogRef, onKeyDown } = useDialogFocus<HTMLFormElement>(() => onAnswer(null), inputRef);
  const fieldId = useId();
  const blank = value.trim() === '';

  // A given text is selected, so typing replaces it.
  useEffect(() => inputRef.current?.select(), []);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!blank) onAnswer(value);
  };

  return (
    <div
      className="confirm-backdrop"
      // Keeps focus in the dialog when the backdrop is pressed.
      onMouseDown={(event) => event.target === event.currentTarget && event.preventDefault()}
    >
      <form
        ref={dialogRef}
        className="confirm-dialog prompt-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby={`${fieldId}-label`}
        tabIndex={-1}
        onKeyDown={onKeyDown}
        onSubmit={submit}
      >
        <label id={`${fieldId}-label`} htmlFor={fieldId}>
          {label}
        </label>
        <input
          ref={inputRef}
          id={fieldId}
          className="text-field"
          type="text"
          autoComplete="off"
          spellCheck={false}
          value={value}
          onChange={(event) => setValue(event.target.value)}
        />
        <div className="confirm-actions">
          <button type="button" className="btn" onClick={() => onAnswer(null)}>
            Abbrechen
          </button>
          <button type="submit" className="btn btn-primary" disabled={blank}>
            {confirmLabel}
          </button>
        </div>
      </form>
    </div>
  );
}
