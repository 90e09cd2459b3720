import { useSyncExternalStore } from 'react';
import { onEvent } from '../bridge/runtime';

declare global {
  interface Window {
    /** Set by the desktop shell once it knows whether a tray host shows the tray icon. */
    tavonixTrayHost?: boolean;
  }
}

/** Sent by the desktop shell after each change of window.tavonixTrayHost. */
export const trayHostEvent = 'tavonix:shell:tray-host';

const subscribe = (changed: () => void) => onEvent(trayHostEvent, changed);

// Not known (a browser, or the shell has not found out yet) counts as there:
// the windows then behave as they do with a tray.
const present = () => window.tavonixTrayHost !== false;

/** Whether the desktop shows the tray icon, which reaches every window. */
export function useTrayHost(): boolean {
  return useSyncExternalStore(subscribe, present);
}
