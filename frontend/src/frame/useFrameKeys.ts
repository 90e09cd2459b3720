import { useEffect } from 'react';

/** F1 opens the help, Escape closes help and about; only the main window has shortcuts. */
export function useFrameKeys(openHelp: () => void, closeInfoOverlays: () => void) {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'F1') {
        event.preventDefault();
        openHelp();
      } else if (event.key === 'Escape') {
        closeInfoOverlays();
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [openHelp, closeInfoOverlays]);
}
