import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as AuthService from '../bridge/generated/AuthService';
import * as RealtimeService from '../bridge/generated/RealtimeService';
import * as ShellService from '../bridge/generated/ShellService';
import { onEvent } from '../bridge/runtime';
import { loginURLEvent, SessionGate } from './sessionGate';

vi.mock('../bridge/generated/AuthService', () => ({
  Restore: vi.fn(),
  Login: vi.fn(),
  Refresh: vi.fn(),
  Logout: vi.fn(),
}));
vi.mock('../bridge/generated/ShellService', () => ({
  EnterLoginMode: vi.fn(),
  EnterAuthenticatedMode: vi.fn(),
}));
vi.mock('../bridge/generated/RealtimeService', () => ({ Stop: vi.fn() }));
vi.mock('../bridge/runtime', () => ({ onEvent: vi.fn() }));

const auth = vi.mocked(AuthService);
const shell = vi.mocked(ShellService);
const realtime = vi.mocked(RealtimeService);

const start = Date.parse('2026-12-14T10:00:00Z');
const profile = { id: 'u1', email: 'lena@example.org' };

function signedIn(expiresInMs: number | null) {
  return {
    authenticated: true,
    profile,
    expires_at:
      expiresInMs === null ? 'irgendwann' : new Date(Date.now() + expiresInMs).toISOString(),
  } as never;
}
const signedOut = { authenticated: false, profile: null, expires_at: null } as never;
const sessionLost = { authenticated: false, session_lost: true } as never;
const authorizeURL = 'https://sso.example/api/v1/auth/sso/authorize?state=s';

// The listeners of each event name, as the runtime would call them.
let eventListeners: Map<string, Set<(data: unknown) => void>>;

function emit(name: string, data: unknown) {
  for (const listener of eventListeners.get(name) ?? []) listener(data);
}

// A Login that stays pending until the test ends it, and the signal it got.
function pendingLogin() {
  const login: {
    finish: (value: never) => void;
    fail: (error: Error) => void;
    signal?: AbortSignal;
  } = { finish: () => undefined, fail: () => undefined };
  auth.Login.mockImplementation(
    (options) =>
      new Promise((resolve, reject) => {
        login.signal = options?.signal;
        login.finish = resolve;
        login.fail = reject;
      }),
  );
  return login;
}

let gate: SessionGate;
let stop: () => void;

async function flush() {
  await vi.advanceTimersByTimeAsync(0);
}

async function advance(ms: number) {
  await vi.advanceTimersByTimeAsync(ms);
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(start);
  shell.EnterLoginMode.mockResolvedValue(undefined as never);
  shell.EnterAuthenticatedMode.mockResolvedValue(undefined as never);
  realtime.Stop.mockResolvedValue(undefined as never);
  auth.Logout.mockResolvedValue(undefined as never);
  eventListeners = new Map();
  vi.mocked(onEvent).mockImplementation((name, listener) => {
    const listeners = eventListeners.get(name) ?? new Set();
    listeners.add(listener);
    eventListeners.set(name, listeners);
    return () => listeners.delete(listener);
  });
  gate = new SessionGate();
});

afterEach(() => {
  stop?.();
  vi.useRealTimers();
});

describe('SessionGate', () => {
  it('enters authenticated mode before it becomes ready', async () => {
    const order: string[] = [];
    auth.Restore.mockResolvedValue(signedIn(null));
    shell.EnterAuthenticatedMode.mockImplementation(async () => {
      order.push(`mode while ${gate.getState().kind}`);
    });
    gate.subscribe(() => order.push(gate.getState().kind));
    stop = gate.start();
    await flush();
    expect(order).toEqual(['booting', 'mode while booting', 'ready']);
    expect(shell.EnterLoginMode).not.toHaveBeenCalled();
  });

  it('treats an authenticated snapshot without profile as signed out, without an error', async () => {
    auth.Restore.mockResolvedValue({ authenticated: true, profile: null } as never);
    stop = gate.start();
    await flush();
    expect(gate.getState()).toEqual({ kind: 'loggedOut' });
    expect(shell.EnterLoginMode).toHaveBeenCalledTimes(1);
    expect(shell.EnterAuthenticatedMode).not.toHaveBeenCalled();
  });

  it('shows the login error when restoring fails, even if login mode fails too', async () => {
    auth.Restore.mockRejectedValue(new Error('restore: SECURE_STORAGE_UNAVAILABLE: locked'));
    shell.EnterLoginMode.mockRejectedValue(new Error('window gone'));
    stop = gate.start();
    await flush();
    expect(shell.EnterLoginMode).toHaveBeenCalled();
    expect(gate.getState()).toEqual({
      kind: 'loggedOut',
      error:
        'Der sichere Speicher deines Betriebssystems ist nicht verfügbar. Bitte prüfe deine Systemeinstellungen und starte Tavonix erneut.',
    });
  });

  it('restores again when the user comes back to the window while signed out', async () => {
    auth.Restore.mockResolvedValueOnce(signedOut).mockResolvedValueOnce(signedIn(null));
    stop = gate.start();
    await flush();
    expect(gate.getState().kind).toBe('loggedOut');

    // The focus the window gets as it appears is no return.
    window.dispatchEvent(new Event('focus'));
    expect(gate.getState().kind).toBe('loggedOut');
    expect(auth.Restore).toHaveBeenCalledTimes(1);

    window.dispatchEvent(new Event('blur'));
    window.dispatchEvent(new Event('focus'));
    expect(gate.getState().kind).toBe('booting');
    await flush();
    expect(gate.getState().kind).toBe('ready');

    // Signed in, coming back restores nothing.
    window.dispatchEvent(new Event('blur'));
    window.dispatchEvent(new Event('focus'));
    expect(auth.Restore).toHaveBeenCalledTimes(2);
  });

  it('logs in through the browser and then runs as a restore would', async () => {
    auth.Restore.mockResolvedValue(signedOut);
    let finish: (value: never) => void = () => undefined;
    auth.Login.mockReturnValue(new Promise((resolve) => (finish = resolve)));
    stop = gate.start();
    await flush();

    gate.login();
    expect(gate.getState().kind).toBe('loginPending');
    finish(signedIn(null));
    await flush();
    expect(gate.getState().kind).toBe('ready');
    expect(shell.EnterAuthenticatedMode).toHaveBeenCalledTimes(1);
  });

  it('shows the sign-in address while the login waits, and only then', async () => {
    auth.Restore.mockResolvedValue(signedOut);
    const login = pendingLogin();
    stop = gate.start();
    await flush();

    emit(loginURLEvent, { url: 'https://sso.example/stale' });
    expect(gate.getState()).toEqual({ kind: 'loggedOut' });

    gate.login();
    expect(gate.getState()).toEqual({ kind: 'loginPending' });
    emit(loginURLEvent, { url: '' });
    expect(gate.getState()).toEqual({ kind: 'loginPending' });
    emit(loginURLEvent, { url: authorizeURL });
    expect(gate.getState()).toEqual({ kind: 'loginPending', url: authorizeURL });

    login.finish(signedIn(null));
    await flush();
    expect(gate.getState().kind).toBe('ready');
    emit(loginURLEvent, { url: authorizeURL });
    expect(gate.getState().kind).toBe('ready');

    stop();
    expect(eventListeners.get(loginURLEvent)?.size ?? 0).toBe(0);
  });

  it('cancels a pending login: the call is abandoned and the screen is idle again', async () => {
    auth.Restore.mockResolvedValue(signedOut);
    const login = pendingLogin();
    stop = gate.start();
    await flush();
    gate.login();
    emit(loginURLEvent, { url: authorizeURL });

    gate.cancelLogin();
    expect(login.signal?.aborted).toBe(true);
    expect(gate.getState()).toEqual({ kind: 'loggedOut' });
    login.fail(new Error('call cancelled'));
    await flush();
    expect(gate.getState()).toEqual({ kind: 'loggedOut' });
    expect(shell.EnterLoginMode).toHaveBeenCalledTimes(1);

    const again = pendingLogin();
    gate.login();
    expect(again.signal?.aborted).toBe(false);
    again.finish(signedIn(null));
    await flush();
    expect(gate.getState().kind).toBe('ready');
  });

  it('abandons a pending login when the window goes away', async () => {
    auth.Restore.mockResolvedValue(signedOut);
    const login = pendingLogin();
    stop = gate.start();
    await flush();
    gate.login();
    stop();
    expect(login.signal?.aborted).toBe(true);
  });

  it.each([
    ['restoring at start', () => sessionLost, () => signedIn(null)],
    ['a timed refresh', () => signedIn(30000), () => sessionLost],
  ])('says so when %s finds the session lost', async (_, restored, refreshed) => {
    auth.Restore.mockResolvedValue(restored());
    auth.Refresh.mockResolvedValue(refreshed());
    stop = gate.start();
    await flush();
    await advance(15000);
    expect(gate.getState()).toEqual({ kind: 'loggedOut', sessionLost: true });
  });

  it('refreshes a minute before expiry and again from the new session', async () => {
    auth.Restore.mockResolvedValue(signedIn(10 * 60000));
    auth.Refresh.mockImplementation(async () => signedIn(30000));
    stop = gate.start();
    await flush();

    await advance(9 * 60000 - 1);
    expect(auth.Refresh).not.toHaveBeenCalled();
    await advance(1);
    expect(auth.Refresh).toHaveBeenCalledTimes(1);
    expect(gate.getState().kind).toBe('ready');

    await advance(14999);
    expect(auth.Refresh).toHaveBeenCalledTimes(1);
    await advance(1);
    expect(auth.Refresh).toHaveBeenCalledTimes(2);
    expect(shell.EnterAuthenticatedMode).toHaveBeenCalledTimes(1);
  });

  it('schedules nothing for an expiry that does not parse', async () => {
    auth.Restore.mockResolvedValue(signedIn(null));
    stop = gate.start();
    await flush();
    await advance(24 * 3600000);
    expect(auth.Refresh).not.toHaveBeenCalled();
  });

  it('retries a failed refresh after 30 s and then the minimum delay, staying ready', async () => {
    auth.Restore.mockResolvedValue(signedIn(30000));
    auth.Refresh.mockRejectedValueOnce(new Error('network down')).mockResolvedValue(signedIn(null));
    stop = gate.start();
    await flush();

    await advance(15000);
    expect(auth.Refresh).toHaveBeenCalledTimes(1);
    expect(gate.getState().kind).toBe('ready');

    await advance(30000 + 14999);
    expect(auth.Refresh).toHaveBeenCalledTimes(1);
    await advance(1);
    expect(auth.Refresh).toHaveBeenCalledTimes(2);
    expect(gate.getState().kind).toBe('ready');
  });

  it('signs out when a refresh finds no session', async () => {
    auth.Restore.mockResolvedValue(signedIn(30000));
    auth.Refresh.mockResolvedValue(signedOut);
    stop = gate.start();
    await flush();
    await advance(15000);
    expect(shell.EnterLoginMode).toHaveBeenCalledTimes(1);
    expect(gate.getState()).toEqual({ kind: 'loggedOut' });
  });

  it('logs out: stops realtime, signs out, enters login mode and cancels the refresh', async () => {
    const order: string[] = [];
    auth.Restore.mockResolvedValue(signedIn(10 * 60000));
    realtime.Stop.mockImplementation(async () => void order.push('stop'));
    auth.Logout.mockImplementation(async () => {
      order.push('logout');
      throw new Error('revocation failed');
    });
    shell.EnterLoginMode.mockImplementation(async () => void order.push('login mode'));
    stop = gate.start();
    await flush();

    await gate.logout();
    expect(order).toEqual(['stop', 'logout', 'login mode']);
    expect(gate.getState()).toEqual({ kind: 'loggedOut' });
    await advance(60 * 60000);
    expect(auth.Refresh).not.toHaveBeenCalled();
  });

  it('clears the refresh timer when stopped', async () => {
    auth.Restore.mockResolvedValue(signedIn(30000));
    stop = gate.start();
    await flush();
    stop();
    await advance(60000);
    expect(auth.Refresh).not.toHaveBeenCalled();
  });
});
