import { loginErrorText } from '../bridge/errors';
import * as AuthService from '../bridge/generated/AuthService';
import * as RealtimeService from '../bridge/generated/RealtimeService';
import * as ShellService from '../bridge/generated/ShellService';
import type { AuthSnapshot } from '../bridge/generated/records';
import { onEvent } from '../bridge/runtime';
import { refreshDelay } from './refreshDelay';

export type GateState =
  | { kind: 'booting' }
  // url: the sign-in address, once the browser has been asked to open it.
  | { kind: 'loginPending'; url?: string }
  // sessionLost: signed out because the session was no longer valid.
  | { kind: 'loggedOut'; error?: string; sessionLost?: boolean }
  | { kind: 'ready'; session: AuthSnapshot };

const refreshRetryMs = 30000;
export const loginURLEvent = 'tavonix:auth:login-url';

function hasSession(snapshot: AuthSnapshot): boolean {
  return snapshot.authenticated && Boolean(snapshot.profile);
}

function signedOut(snapshot: AuthSnapshot): GateState {
  return snapshot.session_lost ? { kind: 'loggedOut', sessionLost: true } : { kind: 'loggedOut' };
}

function loginURL(data: unknown): string | undefined {
  const url = (data as { url?: unknown } | null)?.url;
  return typeof url === 'string' && url !== '' ? url : undefined;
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
  private pendingLogin: AbortController | undefined;

  getState = (): GateState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /**
   * Restores the session now and again whenever the user comes back to the
   * window while signed out.
   */
  start(): () => void {
    // Only a focus after the window had lost it is a return: the focus a
    // window gets as it first appears follows the restore that decided to
    // show it, and would flash the boot screen over the login screen for a
    // second restore that can find nothing new.
    let left = false;
    const onBlur = () => {
      left = true;
    };
    const onFocus = () => {
      if (!left) return;
      left = false;
      if (this.state.kind === 'loggedOut') this.restore();
    };
    window.addEventListener('blur', onBlur);
    window.addEventListener('focus', onFocus);
    // Listening from the start: a transport may need a moment before it
    // delivers events, and the address comes right after the login starts.
    const stopListening = onEvent(loginURLEvent, this.showLoginURL);
    this.restore();
    return () => {
      window.removeEventListener('blur', onBlur);
      window.removeEventListener('focus', onFocus);
      stopListening();
      this.attempt += 1;
      this.clearTimer();
      this.abandonLogin();
    };
  }

  restore = () => {
    const owner = this.begin({ kind: 'booting' });
    void this.settle(owner, () => AuthService.Restore());
  };

  login = () => {
    const owner = this.begin({ kind: 'loginPending' });
    const login = new AbortController();
    this.pendingLogin = login;
    void this.settle(owner, () => AuthService.Login({ signal: login.signal })).finally(() => {
      if (this.pendingLogin === login) this.pendingLogin = undefined;
    });
  };

  /** Abandons the pending login: the native side stops waiting for the browser. */
  cancelLogin = () => {
    if (this.state.kind !== 'loginPending') return;
    // A new attempt first, so the cancelled call's failure is dropped.
    this.begin({ kind: 'loggedOut' });
    this.abandonLogin();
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
        this.set(owner, signedOut(snapshot));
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
      this.set(owner, signedOut(next));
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

  private showLoginURL = (data: unknown) => {
    const url = loginURL(data);
    if (url && this.state.kind === 'loginPending') {
      this.set(this.attempt, { kind: 'loginPending', url });
    }
  };

  private abandonLogin() {
    this.pendingLogin?.abort();
    this.pendingLogin = undefined;
  }

  private clearTimer() {
    window.clearTimeout(this.timer);
    this.timer = undefined;
  }
}
