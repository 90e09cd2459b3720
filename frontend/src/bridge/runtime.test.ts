import { afterEach, describe, expect, it, vi } from 'vitest';
import type { DesktopBridge } from './desktopTransport';

type Runtime = typeof import('./runtime');

async function loadRuntime(): Promise<Runtime> {
  vi.resetModules();
  return import('./runtime');
}

function fakeDesktop() {
  const listeners = new Map<string, ((data: unknown) => void)[]>();
  const bridge = {
    call: vi.fn(),
    cancel: vi.fn(),
    onEvent: vi.fn((name: string, listener: (data: unknown) => void) => {
      listeners.set(name, [...(listeners.get(name) ?? []), listener]);
      return () =>
        listeners.set(
          name,
          (listeners.get(name) ?? []).filter((l) => l !== listener),
        );
    }),
    window: { minimise: vi.fn(), toggleMaximise: vi.fn(), close: vi.fn(), ready: vi.fn() },
  };
  const emit = (name: string, data: unknown) => {
    for (const listener of listeners.get(name) ?? []) listener(data);
  };
  return { bridge, emit, listeners };
}

function installDesktop(bridge: DesktopBridge) {
  Object.defineProperty(window, 'tavonix', { value: bridge, configurable: true });
}

class FakeEventSource {
  static opened: FakeEventSource[] = [];
  private readonly listeners = new Map<string, Set<(event: MessageEvent<string>) => void>>();
  constructor(readonly url: string) {
    FakeEventSource.opened.push(this);
  }
  addEventListener(name: string, listener: (event: MessageEvent<string>) => void) {
    this.listeners.set(name, (this.listeners.get(name) ?? new Set()).add(listener));
  }
  removeEventListener(name: string, listener: (event: MessageEvent<string>) => void) {
    this.listeners.get(name)?.delete(listener);
  }
  emit(name: string, data: string) {
    for (const listener of this.listeners.get(name) ?? []) {
      listener(new MessageEvent(name, { data }));
    }
  }
}

function jsonResponse(body: unknown, status = 200): Response {
  return new Response(JSON.stringify(body), { status });
}

afterEach(() => {
  Reflect.deleteProperty(window, 'tavonix');
  FakeEventSource.opened = [];
  window.history.replaceState(null, '', '/');
});

describe('desktop transport', () => {
  it('resolves with the result and rejects with the service error text', async () => {
    const { bridge } = fakeDesktop();
    bridge.call
      .mockResolvedValueOnce({ authenticated: true })
      .mockRejectedValueOnce(new Error('invoices: AUTH_REQUIRED: Token expired'));
    installDesktop(bridge);
    const { call } = await loadRuntime();

    await expect(call(42, ['a'])).resolves.toEqual({ authenticated: true });
    expect(bridge.call).toHaveBeenCalledWith(42, ['a']);
    await expect(call(42, [])).rejects.toThrow('invoices: AUTH_REQUIRED: Token expired');
  });

  it('turns a call the shell cannot take into a binding failure', async () => {
    const { bridge } = fakeDesktop();
    bridge.call.mockImplementation(() => {
      throw new TypeError('postMessage is not a function');
    });
    installDesktop(bridge);
    const { call } = await loadRuntime();

    await expect(call(1, [])).rejects.toThrow('Binding call failed: postMessage is not a function');
  });

  it('cancels a call by the id the shell drew for it', async () => {
    const { bridge } = fakeDesktop();
    const sent = Object.assign(new Promise(() => undefined), { callID: '7-9' });
    bridge.call.mockReturnValue(sent);
    installDesktop(bridge);
    const { call } = await loadRuntime();
    const abort = new AbortController();

    void call(5, [], { signal: abort.signal });
    expect(bridge.cancel).not.toHaveBeenCalled();
    abort.abort();
    expect(bridge.cancel).toHaveBeenCalledWith('7-9');
  });

  it('calls listeners in registration order, survives a throwing one and unregisters', async () => {
    const { bridge, emit, listeners } = fakeDesktop();
    installDesktop(bridge);
    const { onEvent } = await loadRuntime();
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const seen: string[] = [];

    const offFirst = onEvent('tavonix:realtime:status', (data) =>
      seen.push(`first ${String(data)}`),
    );
    onEvent('tavonix:realtime:status', () => {
      throw new Error('listener broke');
    });
    onEvent('tavonix:realtime:status', (data) => seen.push(`third ${String(data)}`));
    onEvent('tavonix:realtime:snapshot', () => seen.push('other event'));

    emit('tavonix:realtime:status', 1);
    expect(seen).toEqual(['first 1', 'third 1']);
    expect(error).toHaveBeenCalledTimes(1);

    offFirst();
    offFirst();
    emit('tavonix:realtime:status', 2);
    expect(seen).toEqual(['first 1', 'third 1', 'third 2']);
    expect(listeners.get('tavonix:realtime:status')).toHaveLength(1);
  });

  it('drops the shell subscription once the last listener is gone', async () => {
    const { bridge, listeners } = fakeDesktop();
    installDesktop(bridge);
    const { onEvent } = await loadRuntime();

    const offA = onEvent('tavonix:notifications:changed', () => undefined);
    const offB = onEvent('tavonix:notifications:changed', () => undefined);
    expect(bridge.onEvent).toHaveBeenCalledTimes(1);
    offA();
    expect(listeners.get('tavonix:notifications:changed')).toHaveLength(1);
    offB();
    expect(listeners.get('tavonix:notifications:changed')).toHaveLength(0);
  });

  it('hands window controls to the shell', async () => {
    const { bridge } = fakeDesktop();
    installDesktop(bridge);
    const { windowControls } = await loadRuntime();

    windowControls.minimise();
    windowControls.toggleMaximise();
    windowControls.close();
    windowControls.ready();
    expect(bridge.window.minimise).toHaveBeenCalledTimes(1);
    expect(bridge.window.toggleMaximise).toHaveBeenCalledTimes(1);
    expect(bridge.window.close).toHaveBeenCalledTimes(1);
    expect(bridge.window.ready).toHaveBeenCalledTimes(1);
  });
});

describe('devhost transport', () => {
  function openWithToken(token: string) {
    window.history.replaceState(null, '', `/?window=main#devhost=${token}`);
  }

  it('takes the token from the fragment, keeps it for reloads and clears the address bar', async () => {
    const fetch = vi.fn(async (path: string, init: RequestInit) => {
      void path;
      void init;
      return jsonResponse({ id: 'x', result: 3 });
    });
    vi.stubGlobal('fetch', fetch);
    openWithToken('s3cr3t');
    const { call } = await loadRuntime();

    expect(window.location.hash).toBe('');
    expect(window.location.search).toBe('?window=main');
    expect(sessionStorage.getItem('tavonix.devhost.token')).toBe('s3cr3t');
    await expect(call(17, ['server-1'])).resolves.toBe(3);

    const [path, init] = fetch.mock.calls[0];
    expect(path).toBe('/bridge/call');
    expect(init.headers).toMatchObject({ 'X-Tavonix-Token': 's3cr3t' });
    expect(JSON.parse(init.body as string)).toMatchObject({ method: 17, args: ['server-1'] });

    // A reload has no fragment any more but still reaches the devhost.
    const reloaded = await loadRuntime();
    await reloaded.call(1, []);
    expect(fetch.mock.calls[1][1].headers).toMatchObject({ 'X-Tavonix-Token': 's3cr3t' });
  });

  it('gives concurrent calls distinct ids', async () => {
    const fetch = vi.fn(() => new Promise<Response>(() => undefined));
    vi.stubGlobal('fetch', fetch);
    openWithToken('t');
    const { call } = await loadRuntime();

    void call(1, []);
    void call(1, []);
    const ids = fetch.mock.calls.map(
      (args) => JSON.parse((args as unknown as [string, RequestInit])[1].body as string).id,
    );
    expect(new Set(ids).size).toBe(2);
  });

  it('rejects with the service error, or a binding failure when the transport breaks', async () => {
    const fetch = vi
      .fn()
      .mockResolvedValueOnce(jsonResponse({ id: 'x', error: 'SERVER_MUST_BE_STOPPED' }))
      .mockResolvedValueOnce(new Response('missing or wrong token\n', { status: 401 }))
      .mockRejectedValueOnce(new TypeError('Failed to fetch'));
    vi.stubGlobal('fetch', fetch);
    openWithToken('t0k3n');
    const { call } = await loadRuntime();

    await expect(call(1, [])).rejects.toThrow(/^SERVER_MUST_BE_STOPPED$/);
    const unauthorised = call(1, []);
    await expect(unauthorised).rejects.toThrow(
      'Binding call failed: HTTP 401 missing or wrong token',
    );
    await expect(unauthorised).rejects.not.toThrow(/t0k3n/);
    await expect(call(1, [])).rejects.toThrow('Binding call failed: Failed to fetch');
  });

  it('sends a cancellation for a pending call', async () => {
    const fetch = vi.fn((path: string) =>
      path === '/bridge/cancel'
        ? Promise.resolve(jsonResponse({ id: 'x' }))
        : new Promise<Response>(() => undefined),
    );
    vi.stubGlobal('fetch', fetch);
    openWithToken('t');
    const { call } = await loadRuntime();
    const abort = new AbortController();

    void call(9, [], { signal: abort.signal });
    abort.abort();
    const sentId = JSON.parse(
      (fetch.mock.calls[0] as unknown as [string, RequestInit])[1].body as string,
    ).id;
    const [path, init] = fetch.mock.calls[1] as unknown as [string, RequestInit];
    expect(path).toBe('/bridge/cancel');
    expect(JSON.parse(init.body as string)).toEqual({ id: sentId });
  });

  it('reads events from one stream and parses their data', async () => {
    vi.stubGlobal('EventSource', FakeEventSource);
    openWithToken('a b');
    const { onEvent } = await loadRuntime();
    const seen: unknown[] = [];

    onEvent('tavonix:realtime:status', (data) => seen.push(data));
    onEvent('tavonix:friends:request-counts', (data) => seen.push(data));
    expect(FakeEventSource.opened).toHaveLength(1);
    const [stream] = FakeEventSource.opened;
    expect(stream.url).toBe('/bridge/events?token=a%20b');

    stream.emit('tavonix:realtime:status', '{"state":"connected","sequence":4}');
    stream.emit('tavonix:friends:request-counts', '{"incoming":2,"outgoing":0}');
    expect(seen).toEqual([
      { state: 'connected', sequence: 4 },
      { incoming: 2, outgoing: 0 },
    ]);
  });

  it('has harmless window controls', async () => {
    openWithToken('t');
    const { windowControls } = await loadRuntime();
    expect(() => {
      windowControls.minimise();
      windowControls.toggleMaximise();
      windowControls.close();
    }).not.toThrow();
  });
});

describe('without a bridge', () => {
  it('fails calls as a binding failure', async () => {
    const { call } = await loadRuntime();
    await expect(call(1, [])).rejects.toThrow(/^Binding call failed: /);
  });
});
