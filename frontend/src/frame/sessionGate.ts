import { loginErrorText } from '../bridge/errors';
import * as AuthService from '../bridge/generated/AuthService';
import * as RealtimeService from '../bridge/generated/RealtimeService';
import * as ShellService from '../bridge/generated/ShellService';
import type { AuthSnapshot } from '../bridge/generated/records';
import { refreshDelay } from './refreshDelay';

export type GateState =
  | { kind: 'booting' }
  | { kind: 'loginPending' }
  | { kind: 'loggedOut'; error?: string }
  | { kind: 'ready'; session: AuthSnapshot };

const refreshRetryMs = 30000;

function hasSession(snapshot: AuthSnapshot): boolean {
  return snapshot.authenticated && Boolean(snapshot.profile);
}

async function enterLoginModeQuietly() {
  try {
    await ShellService.EnterLoginMode();
  } catch {
    // The login screen is shown either way.
  }
}

/**
 * One window's session: restore, interactive login, timed renewal and logout.
 * Every restore, login and logout starts a new attempt; late results of older
 * attempts (and of a stopped gate) are dropped.
 */
export class SessionGate {
  private state: GateState = { kind: 'booting' };
  private readonly listeners = new Set<() => void>();
  private timer: number | undefined;
  private attempt = 0;

  getState = (): GateState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** Restores the session now and again whenever the window gains focus while signed out. */
  start(): () => void {
    const onFocus = () => {
      if (this.state.kind === 'loggedOut') this.restore();
    };
    window.addEventListener('focus', onFocus);
    this.restore();
    return () => {
      window.removeEventListener('focus', onFocus);
      this.attempt += 1;
      this.clearTimer();
    };
  }

  restore = () => {
    const owner = this.begin({ kind: 'booting' });
    void this.settle(owner, () => AuthService.Restore());
  };

  login = () => {
    const owner = this.begin({ kind: 'loginPending' });
    void this.settle(owner, () => AuthService.Login());
  };

  logout = async () => {
    this.clearTimer();
    const owner = ++this.attempt;
    try {
      await RealtimeService.Stop();
    } catch {
      // Stopping the stream is best effort; signing out must still happen.
    }
    try {
      await AuthService.Logout();
    } catch {
      // The local session ends regardless of what the platform answered.
    }
    await enterLoginModeQuietly();
    this.set(owner, { kind: 'loggedOut' });
  };

  private begin(next: GateState): number {
    this.clearTimer();
    const owner = ++this.attempt;
    this.set(owner, next);
    return owner;
  }

  private async settle(owner: number, obtain: () => Promise<AuthSnapshot>) {
    try {
      const snapshot = await obtain();
      if (owner !== this.attempt) return;
      if (!hasSession(snapshot)) {
        await ShellService.EnterLoginMode();
        this.set(owner, { kind: 'loggedOut' });
        return;
      }
      await ShellService.EnterAuthenticatedMode();
      if (this.set(owner, { kind: 'ready', session: snapshot })) this.schedule(snapshot);
    } catch (error) {
      if (owner !== this.attempt) return;
      await enterLoginModeQuietly();
      this.set(owner, { kind: 'loggedOut', error: loginErrorText(error) });
    }
  }

  private schedule(snapshot: AuthSnapshot) {
    this.clearTimer();
    const delay = refreshDelay(snapshot.expires_at);
    if (delay === null) return;
    const owner = this.attempt;
    this.timer = window.setTimeout(() => void this.refresh(owner, snapshot), delay);
  }

  private async refresh(owner: number, previous: AuthSnapshot) {
    let next: AuthSnapshot;
    try {
      next = await AuthService.Refresh();
    } catch {
      if (owner === this.attempt) {
        this.timer = window.setTimeout(() => this.schedule(previous), refreshRetryMs);
      }
      return;
    }
    if (owner !== this.attempt) return;
    if (!hasSession(next)) {
      await enterLoginModeQuietly();
      this.set(owner, { kind: 'loggedOut' });
      return;
    }
    if (this.set(owner, { kind: 'ready', session: next })) this.schedule(next);
  }

  /** Applies a state if its attempt is still the current one. */
  private set(owner: number, next: GateState): boolean {
    if (owner !== this.attempt) return false;
    this.state = next;
    this.listeners.forEach((listener) => listener());
    return true;
  }

  private clearTimer() {
    window.clearTimeout(this.timer);
    this.timer = undefined;
  }
}
