import { TavonixUpdateCheck, TavonixUpdateManifest } from '../../bridge/generated/records';

// A Linux release of the update host as the tests of this area use it.
export function manifest(fields: Record<string, unknown> = {}): TavonixUpdateManifest {
  return TavonixUpdateManifest.createFrom({
    product: 'tavonix',
    version: '0.9.5',
    package_version: '0.9.5-1',
    platform: 'linux',
    architecture: 'amd64',
    filename: 'tavonix_0.9.5-1_amd64.deb',
    sha256: 'ab'.repeat(32),
    size_bytes: 12 * 1024 * 1024,
    published_at: '2026-03-12T09:30:00Z',
    notes: 'Neu: Sprachchat mit Push-to-Talk.',
    download_url: 'https://updates.example/updates_tavonix/stable/linux/amd64/tavonix.deb',
    ...fields,
  });
}

export function updateCheck(fields: Record<string, unknown> = {}): TavonixUpdateCheck {
  return TavonixUpdateCheck.createFrom({
    current_version: '0.9.4-beta.2',
    update_available: true,
    required: false,
    manifest: manifest(),
    download_gate_known: true,
    download_enabled: true,
    ...fields,
  });
}

type Listener = (data: unknown) => void;

/**
 * Stands in for the runtime's onEvent (pass its mock): emit() delivers a
 * progress report to whoever listens at that moment.
 */
export function progressEvents(onEvent: {
  mockImplementation: (fn: (name: string, listener: Listener) => () => void) => unknown;
}) {
  const listeners = new Map<string, Set<Listener>>();
  onEvent.mockImplementation((name, listener) => {
    const named = listeners.get(name) ?? new Set<Listener>();
    listeners.set(name, named);
    named.add(listener);
    return () => named.delete(listener);
  });
  return {
    emit(phase: 'download' | 'verify', received: number, total: number) {
      for (const listener of listeners.get('tavonix:update:progress') ?? []) {
        listener({ phase, received_bytes: received, total_bytes: total });
      }
    },
    listening: () => (listeners.get('tavonix:update:progress')?.size ?? 0) > 0,
  };
}

/**
 * A call that settles when the test says; with rejectOnAbort it rejects as
 * soon as its signal aborts, as the bridge does when the native side gives up.
 */
export function pendingCall<T>(rejectOnAbort = true) {
  let resolve: (value: T) => void = () => undefined;
  let reject: (error: unknown) => void = () => undefined;
  let signal: AbortSignal | undefined;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  const start = (options?: { signal?: AbortSignal }) => {
    signal = options?.signal;
    if (rejectOnAbort) signal?.addEventListener('abort', () => reject(new Error('call cancelled')));
    return promise;
  };
  return { start, resolve, reject, aborted: () => signal?.aborted ?? false };
}
