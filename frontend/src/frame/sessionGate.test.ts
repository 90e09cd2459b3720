import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as AuthService from '../bridge/generated/AuthService';
import * as RealtimeService from '../bridge/generated/RealtimeService';
import * as ShellService from '../bridge/generated/ShellService';
import { SessionGate } from './sessionGate';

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

  it('restores again when the window gains focus while signed out', async () => {
    auth.Restore.mockResolvedValueOnce(signedOut).mockResolvedValueOnce(signedIn(null));
    stop = gate.start();
    await flush();
    expect(gate.getState().kind).toBe('loggedOut');

    window.dispatchEvent(new Event('focus'));
    expect(gate.getState().kind).toBe('booting');
    await flush();
    expect(gate.getState().kind).toBe('ready');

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
