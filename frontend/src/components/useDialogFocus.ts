import { useEffect, useRef, type KeyboardEvent, type RefObject } from 'react';

const tabbableSelector = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled]):not([type="hidden"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]',
].join(',');

function tabbables(container: HTMLElement): HTMLElement[] {
  return Array.from(container.querySelectorAll<HTMLElement>(tabbableSelector)).filter(
    (element) => element.tabIndex >= 0 && !element.closest('[hidden], [inert]'),
  );
}

// Open dialogs, the topmost last: only that one keeps focus, so stacked
// dialogs never pull it back and forth.
const openDialogs: HTMLElement[] = [];

export interface DialogFocus<T extends HTMLElement> {
  /** For the element with the dialog role; give it tabIndex -1. */
  dialogRef: RefObject<T | null>;
  /** For the same element: wraps Tab inside the dialog and closes on Escape. */
  onKeyDown: (event: KeyboardEvent) => void;
}

/**
 * Modal focus for a dialog: on open focus moves to `initialFocus`, else the
 * first control, else the dialog itself; Tab and Shift+Tab wrap inside it;
 * Escape calls `onClose`; on close focus returns to where it was before.
 */
export function useDialogFocus<T extends HTMLElement>(
  onClose: () => void,
  initialFocus?: RefObject<HTMLElement | null>,
): DialogFocus<T> {
  const dialogRef = useRef<T>(null);

  useEffect(() => {
    const dialog = dialogRef.current;
    if (!dialog) return;
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    openDialogs.push(dialog);
    (initialFocus?.current ?? tabbables(dialog)[0] ?? dialog).focus();

    const keepFocus = (event: FocusEvent) => {
      if (openDialogs.at(-1) !== dialog) return;
      if (event.target instanceof Node && dialog.contains(event.target)) return;
      (tabbables(dialog)[0] ?? dialog).focus();
    };
    document.addEventListener('focusin', keepFocus);
    return () => {
      document.removeEventListener('focusin', keepFocus);
      openDialogs.splice(openDialogs.indexOf(dialog), 1);
      if (opener?.isConnected) opener.focus();
    };
  }, [initialFocus]);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      // The frame's own Escape must not close a second overlay as well.
      event.stopPropagation();
      onClose();
      return;
    }
    const dialog = dialogRef.current;
    if (event.key !== 'Tab' || !dialog) return;
    const items = tabbables(dialog);
    const first = items[0];
    const last = items.at(-1);
    const active = document.activeElement;
    if (!first || !last) {
      event.preventDefault();
      dialog.focus();
    } else if (event.shiftKey && (active === first || active === dialog)) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && active === last) {
      event.preventDefault();
      first.focus();
    }
  };

  return { dialogRef, onKeyDown };
}
