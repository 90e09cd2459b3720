import { useCallback, useEffect, useRef } from 'react';

/**
 * Keyboard focus across a busy phase: a control that starts work is
 * disabled while it runs, which drops focus to the page. Once `busy` ends,
 * focus goes back to that control, or to `fallback()` when the control is
 * gone or still disabled, unless the user has moved on meanwhile.
 * Returns `hold`, to be called with the control that starts the work.
 */
export function useFocusReturn(
  busy: boolean,
  fallback?: () => HTMLElement | null | undefined,
): (control: HTMLElement) => void {
  const held = useRef<HTMLElement | null>(null);
  const fallbackRef = useRef(fallback);
  useEffect(() => {
    fallbackRef.current = fallback;
  });

  useEffect(() => {
    const control = held.current;
    if (busy || !control) return;
    held.current = null;
    if (document.activeElement && document.activeElement !== document.body) return;
    const usable = control.isConnected && !control.matches(':disabled');
    (usable ? control : fallbackRef.current?.())?.focus();
  }, [busy]);

  return useCallback((control: HTMLElement) => {
    held.current = control;
  }, []);
}
