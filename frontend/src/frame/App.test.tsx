import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as AuthService from '../bridge/generated/AuthService';
import * as DashboardService from '../bridge/generated/DashboardService';
import * as RealtimeService from '../bridge/generated/RealtimeService';
import * as ShellService from '../bridge/generated/ShellService';
import { useRealtimeSync } from '../bridge/realtime';
import { onEvent, windowControls } from '../bridge/runtime';
import { loadClientSettings, readClientSettings } from '../bridge/settings';
import App from './App';
import { preloadFace } from './faces';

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
vi.mock('../bridge/generated/DashboardService', () => ({ Load: vi.fn() }));
vi.mock('../bridge/settings', () => ({
  loadClientSettings: vi.fn(),
  readClientSettings: vi.fn(),
  saveClientSettings: vi.fn(),
}));
vi.mock('../bridge/realtime', () => ({
  useRealtimeSync: vi.fn(),
  realtimeStateLabel: (state: string) => (state === 'connected' ? 'Live' : 'Verbinden …'),
}));
vi.mock('../bridge/runtime', () => ({
  onEvent: vi.fn(),
  // The desktop's ready answers with a promise, as a script message does.
  windowControls: {
    minimise: vi.fn(),
    toggleMaximise: vi.fn(),
    close: vi.fn(),
    ready: vi.fn(() => Promise.resolve()),
  },
}));

const auth = vi.mocked(AuthService);
const shell = vi.mocked(ShellService);

const profile = { id: 'u1', email: 'lena@example.org', display_name: 'Lena', avatar_url: null };
const session = { authenticated: true, profile, expires_at: null } as never;

const servers = [
  { id: 's1', name: 'Alpha Survival', observed_state: 'running', online: true, game: null },
  { id: 's2', name: 'Beta Creative', observed_state: 'stopped', online: false, game: null },
];

let eventListeners: Map<string, (data: unknown) => void>;

function openAt(search: string) {
  window.history.replaceState(null, '', `/${search}`);
}

// The signed-in faces are lazily loaded modules; once loaded, they render
// within the same act.
async function renderApp() {
  render(<App />);
  await act(() => Promise.all([preloadFace('main'), preloadFace('friends')]));
}

beforeEach(() => {
  openAt('');
  eventListeners = new Map();
  vi.mocked(onEvent).mockImplementation((name, listener) => {
    eventListeners.set(name, listener);
    return () => eventListeners.delete(name);
  });
  vi.mocked(useRealtimeSync).mockReturnValue({ state: 'connected' } as never);
  vi.mocked(loadClientSettings).mockResolvedValue({
    lastSection: 'home',
    reducedMotion: false,
  } as never);
  vi.mocked(readClientSettings).mockResolvedValue({
    settings: { lastSection: 'home', reducedMotion: false },
    readable: true,
  } as never);
  vi.mocked(DashboardService.Load).mockResolvedValue({
    servers,
    friends: [],
    self_presence: { status: 'busy' },
    wallet: { balance_cents: 2500, currency: 'eur' },
    billing: null,
  } as never);
  vi.mocked(RealtimeService.Stop).mockResolvedValue(undefined as never);
  shell.EnterLoginMode.mockResolvedValue(undefined as never);
  shell.EnterAuthenticatedMode.mockResolvedValue(undefined as never);
  auth.Logout.mockResolvedValue(undefined as never);
});

describe('App', () => {
  it('renders the main frame when the address names no window', async () => {
    auth.Restore.mockResolvedValue(session);
    await renderApp();
    expect(document.body.dataset.window).toBe('main');
    const frame = screen.getByTestId('main-frame');
    expect(frame).toHaveAttribute('data-realtime', 'connected');
    expect(screen.getByTestId('section-home')).toBeInTheDocument();
    expect(screen.getByTestId('sync-badge')).toHaveTextContent('Live');
    expect(screen.getByTestId('wallet-chip')).toHaveTextContent('25,00 €');
    expect(screen.getByTestId('own-presence')).toHaveTextContent('Beschäftigt');
    expect(screen.getAllByTestId('server-row')).toHaveLength(2);
  });

  it('renders the friends window with the profile after the gate', async () => {
    openAt('?window=friends');
    auth.Restore.mockResolvedValue(session);
    await renderApp();
    expect(document.body.dataset.window).toBe('friends');
    expect(screen.getByTestId('friends-window')).toHaveTextContent('Lena');
    expect(screen.queryByTestId('main-frame')).toBeNull();
  });

  it('confirms the sign-in in the login window', async () => {
    openAt('?window=auth');
    auth.Restore.mockResolvedValue(session);
    await renderApp();
    expect(screen.getByTestId('login-confirmation')).toHaveTextContent('Anmeldung erfolgreich …');
  });

  it('shows the login screen without an error for a session without profile', async () => {
    openAt('?window=auth');
    auth.Restore.mockResolvedValue({ authenticated: true, profile: null } as never);
    await renderApp();
    expect(screen.getByTestId('login-screen')).toBeInTheDocument();
    expect(screen.queryByTestId('login-error')).toBeNull();
    expect(screen.getByRole('button', { name: 'Minimieren' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Anmeldung erneut prüfen' })).toBeNull();
  });

  it('shows the mapped error when restoring fails and retries from the button', async () => {
    auth.Restore.mockRejectedValueOnce(new Error('Binding call failed: socket closed'));
    await renderApp();
    expect(shell.EnterLoginMode).toHaveBeenCalled();
    expect(screen.getByTestId('login-error')).toHaveTextContent(
      'Tavonix konnte die Anmeldung intern nicht starten. Bitte starte die Anwendung neu und versuche es erneut.',
    );

    auth.Restore.mockResolvedValueOnce(session);
    fireEvent.click(screen.getByRole('button', { name: 'Anmeldung erneut prüfen' }));
    expect(screen.getByTestId('boot-screen')).toHaveTextContent('Tavonix wird vorbereitet …');
    await act(async () => undefined);
    expect(screen.getByTestId('main-frame')).toBeInTheDocument();
  });

  it('waits for the browser while logging in', async () => {
    auth.Restore.mockResolvedValue({ authenticated: false } as never);
    auth.Login.mockReturnValue(new Promise(() => undefined));
    await renderApp();
    fireEvent.click(screen.getByRole('button', { name: 'Mit Halvenkor anmelden' }));
    expect(screen.getByRole('button', { name: 'Warte auf Anmeldung im Browser …' })).toBeDisabled();
  });

  it('cancels the wait for the browser back to the idle login screen', async () => {
    openAt('?window=auth');
    auth.Restore.mockResolvedValue({ authenticated: false } as never);
    let signal: AbortSignal | undefined;
    auth.Login.mockImplementation((options) => {
      signal = options?.signal;
      return new Promise(() => undefined);
    });
    await renderApp();
    fireEvent.click(screen.getByRole('button', { name: 'Mit Halvenkor anmelden' }));
    act(() => eventListeners.get('tavonix:auth:login-url')?.({ url: 'https://sso.example/a' }));
    expect(screen.getByRole('button', { name: 'Link kopieren' })).toBeInTheDocument();

    fireEvent.click(screen.getByRole('button', { name: 'Abbrechen' }));
    expect(signal?.aborted).toBe(true);
    expect(screen.getByRole('button', { name: 'Mit Halvenkor anmelden' })).toBeEnabled();
    expect(screen.queryByRole('button', { name: 'Abbrechen' })).toBeNull();
    expect(screen.queryByTestId('login-error')).toBeNull();
  });

  it('says why the login screen is back when the session was lost', async () => {
    openAt('?window=auth');
    auth.Restore.mockResolvedValue({ authenticated: false, session_lost: true } as never);
    await renderApp();
    expect(screen.getByTestId('login-session-lost')).toHaveTextContent(
      'Deine Halvenkor-Sitzung ist nicht mehr gültig. Bitte melde dich erneut an.',
    );
  });

  it('lets the shell show the window once the gate has decided, or after a second of booting', async () => {
    vi.useFakeTimers();
    try {
      let finish: (value: never) => void = () => undefined;
      auth.Restore.mockReturnValueOnce(new Promise((resolve) => (finish = resolve)));
      await renderApp();
      await act(() => vi.advanceTimersByTimeAsync(999));
      expect(windowControls.ready).not.toHaveBeenCalled();
      await act(() => vi.advanceTimersByTimeAsync(1));
      expect(windowControls.ready).toHaveBeenCalledTimes(1);

      await act(async () => finish(session));
      expect(screen.getByTestId('main-frame')).toBeInTheDocument();
      expect(windowControls.ready).toHaveBeenCalledTimes(2);

      auth.Restore.mockResolvedValue(session);
      cleanup();
      vi.mocked(windowControls.ready).mockClear();
      await renderApp();
      await act(() => vi.advanceTimersByTimeAsync(5000));
      expect(windowControls.ready).toHaveBeenCalledTimes(1);
    } finally {
      vi.useRealTimers();
    }
  });

  it('suppresses the browser context menu', async () => {
    auth.Restore.mockReturnValue(new Promise(() => undefined));
    await renderApp();
    expect(fireEvent.contextMenu(screen.getByTestId('boot-screen'))).toBe(false);
  });
});

describe('main frame', () => {
  beforeEach(() => {
    auth.Restore.mockResolvedValue(session);
  });

  it('opens help with F1 and closes help and about with Escape', async () => {
    await renderApp();
    const f1 = new KeyboardEvent('keydown', { key: 'F1', cancelable: true });
    act(() => void window.dispatchEvent(f1));
    expect(f1.defaultPrevented).toBe(true);
    expect(screen.getByRole('dialog', { name: 'Tavonix Hilfe' })).toBeInTheDocument();

    const menus = screen.getByRole('navigation', { name: 'Menü' });
    fireEvent.click(within(menus).getByRole('button', { name: 'Hilfe' }));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Info über Tavonix' }));
    expect(screen.getByRole('dialog', { name: 'Info über Tavonix' })).toBeInTheDocument();

    fireEvent.click(screen.getByTestId('wallet-chip'));
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('dialog', { name: 'Tavonix Hilfe' })).toBeNull();
    expect(screen.queryByRole('dialog', { name: 'Info über Tavonix' })).toBeNull();
    expect(screen.getByRole('dialog', { name: 'Guthaben & Rechnungen' })).toBeInTheDocument();
  });

  it('closes the wallet dialog with Escape and returns focus to the wallet chip', async () => {
    await renderApp();
    const chip = screen.getByTestId('wallet-chip');
    chip.focus();
    fireEvent.click(chip);
    const wallet = screen.getByRole('dialog', { name: 'Guthaben & Rechnungen' });
    expect(within(wallet).getByRole('button', { name: 'Guthaben schließen' })).toHaveFocus();
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(chip).toHaveFocus();
  });

  it('navigates from menus, sidebar and server rows', async () => {
    await renderApp();
    const menus = screen.getByRole('navigation', { name: 'Menü' });
    fireEvent.click(within(menus).getByRole('button', { name: 'Freunde' }));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Chorvane' }));
    expect(screen.getByTestId('section-voice')).toBeInTheDocument();
    expect(screen.queryByRole('menu')).toBeNull();

    fireEvent.click(screen.getByText('Beta Creative'));
    expect(screen.getByTestId('section-servers')).toBeInTheDocument();

    fireEvent.click(within(screen.getByTestId('sidebar')).getByRole('button', { name: 'Freunde' }));
    expect(screen.getByTestId('section-friends')).toBeInTheDocument();
    expect(screen.queryByTestId('sync-badge')).toBeNull();
  });

  it('filters the sidebar servers', async () => {
    await renderApp();
    const search = screen.getByPlaceholderText('Server suchen');
    fireEvent.change(search, { target: { value: '  ALPHA ' } });
    expect(screen.getAllByTestId('server-row')).toHaveLength(1);
    fireEvent.change(search, { target: { value: 'gamma' } });
    expect(screen.queryByTestId('server-row')).toBeNull();
    expect(screen.getByTestId('sidebar')).toHaveTextContent('Keine Treffer');
  });

  it('replaces the profile when the account reports a change', async () => {
    await renderApp();
    act(() =>
      eventListeners.get('tavonix:account:profile-changed')?.({
        ...profile,
        display_name: 'Lena K.',
      }),
    );
    expect(screen.getByTestId('account-block')).toHaveTextContent('Lena K.');
    expect(screen.getByTestId('profile-chip')).toHaveTextContent('Lena K.');
  });

  it('logs out from the menu back to the login screen', async () => {
    await renderApp();
    fireEvent.click(screen.getByRole('button', { name: 'Tavonix' }));
    await act(async () => {
      fireEvent.click(screen.getByRole('menuitem', { name: 'Abmelden' }));
    });
    expect(RealtimeService.Stop).toHaveBeenCalled();
    expect(auth.Logout).toHaveBeenCalled();
    expect(screen.getByTestId('login-screen')).toBeInTheDocument();
  });

  it('drives the window controls', async () => {
    await renderApp();
    fireEvent.click(screen.getByRole('button', { name: 'Maximieren' }));
    fireEvent.click(screen.getByRole('button', { name: 'Schließen' }));
    expect(windowControls.toggleMaximise).toHaveBeenCalled();
    expect(windowControls.close).toHaveBeenCalled();
  });
});
