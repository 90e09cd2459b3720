import { desktopTransport, type DesktopBridge } from './desktopTransport';
import { devhostTransport, takeDevhostToken } from './devhostTransport';
import { EventRegistry } from './eventRegistry';
import { bindingFailure, noWindowControls, type Transport, type WindowControls } from './transport';

declare global {
  interface Window {
    tavonix?: DesktopBridge;
  }
}

// Without the shell or a devhost token (a plain browser preview) every call
// fails like a broken binding, so the callers' fallbacks take over.
const unavailable: Transport = {
  call: () => ({
    result: Promise.reject(bindingFailure('no bridge to the native side')),
    cancel() {},
  }),
  subscribe: () => () => undefined,
  windowControls: noWindowControls,
};

function pickTransport(): Transport {
  if (window.tavonix) return desktopTransport(window.tavonix);
  const token = takeDevhostToken();
  return token ? devhostTransport(token) : unavailable;
}

const transport = pickTransport();
const events = new EventRegistry((name, deliver) => transport.subscribe(name, deliver));

export interface CallOptions {
  // Aborting asks the native side to abandon the call; the promise still
  // settles with whatever the native side answers.
  signal?: AbortSignal;
}

export function call(
  methodId: number,
  args: unknown[],
  options: CallOptions = {},
): Promise<unknown> {
  const pending = transport.call(methodId, args);
  const { signal } = options;
  if (signal?.aborted) {
    pending.cancel();
  } else {
    signal?.addEventListener('abort', () => pending.cancel(), { once: true });
  }
  return pending.result;
}

export function onEvent(name: string, listener: (data: unknown) => void): () => void {
  return events.on(name, listener);
}

export const windowControls: WindowControls = {
  minimise: () => transport.windowControls.minimise(),
  toggleMaximise: () => transport.windowControls.toggleMaximise(),
  close: () => transport.windowControls.close(),
  ready: () => transport.windowControls.ready(),
};
