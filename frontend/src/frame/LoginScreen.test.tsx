import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as AuthService from '../bridge/generated/AuthService';
import { copyText } from '../bridge/results';
import { LoginScreen } from './LoginScreen';

vi.mock('../bridge/generated/AuthService', () => ({ ReopenLoginURL: vi.fn() }));
vi.mock('../bridge/results', () => ({ copyText: vi.fn() }));
vi.mock('../bridge/runtime', () => ({
  windowControls: { minimise: vi.fn(), toggleMaximise: vi.fn(), close: vi.fn(), ready: vi.fn() },
}));

const copy = vi.mocked(copyText);
const reopen = vi.mocked(AuthService.ReopenLoginURL);
const url = 'https://sso.example/api/v1/auth/sso/authorize?client_id=halvenkor-tavonix&state=s';
const sessionLostText =
  'Deine Halvenkor-Sitzung ist nicht mehr gültig. Bitte melde dich erneut an.';

type Props = Parameters<typeof LoginScreen>[0];

function renderScreen(props: Partial<Props> = {}) {
  const handlers = { onLogin: vi.fn(), onCancel: vi.fn(), onRetry: vi.fn() };
  const all: Props = { mode: 'auth', pending: false, ...handlers, ...props };
  const view = render(<LoginScreen {...all} />);
  return {
    ...handlers,
    update: (next: Partial<Props>) => view.rerender(<LoginScreen {...all} {...next} />),
  };
}

const button = (name: string) => screen.getByRole('button', { name });
const noButton = (name: string) => screen.queryByRole('button', { name });

beforeEach(() => {
  copy.mockResolvedValue(undefined);
  reopen.mockResolvedValue(undefined);
});

describe('LoginScreen while the browser has the sign-in', () => {
  it('offers to cancel at once and moves the focus there, the link once it is known', () => {
    const { onCancel, update } = renderScreen({ pending: true });
    expect(button('Warte auf Anmeldung im Browser …')).toBeDisabled();
    expect(button('Abbrechen')).toHaveFocus();
    expect(noButton('Link kopieren')).toBeNull();
    expect(noButton('Link erneut öffnen')).toBeNull();

    update({ pending: true, loginURL: url });
    expect(button('Link kopieren')).toBeEnabled();
    expect(button('Link erneut öffnen')).toBeEnabled();
    fireEvent.click(button('Abbrechen'));
    expect(onCancel).toHaveBeenCalledTimes(1);
  });

  it('returns the focus to the sign-in button when the wait ends', () => {
    const { update } = renderScreen({ pending: true, loginURL: url });
    expect(button('Abbrechen')).toHaveFocus();
    update({ pending: false });
    expect(noButton('Abbrechen')).toBeNull();
    expect(button('Mit Halvenkor anmelden')).toHaveFocus();
  });

  it.each([
    ['copies the address', 'Link kopieren', () => undefined, 'Link kopiert.'],
    [
      'says when the address cannot be copied',
      'Link kopieren',
      () => copy.mockRejectedValue(new Error('CLIPBOARD_WRITE_FAILED')),
      'Der Link konnte nicht in die Zwischenablage kopiert werden.',
    ],
    ['opens the address again', 'Link erneut öffnen', () => undefined, ''],
    [
      'says when the browser does not open',
      'Link erneut öffnen',
      () => reopen.mockRejectedValue(new Error('open system browser: no xdg-open')),
      'Der Browser konnte nicht geöffnet werden.',
    ],
  ])('%s', async (_, action, arrange, note) => {
    arrange();
    renderScreen({ pending: true, loginURL: url });
    await act(async () => fireEvent.click(button(action)));
    if (action === 'Link kopieren') {
      expect(copy).toHaveBeenCalledWith(url);
      expect(reopen).not.toHaveBeenCalled();
    } else {
      expect(reopen).toHaveBeenCalledTimes(1);
      expect(copy).not.toHaveBeenCalled();
    }
    expect(screen.getByTestId('login-pending')).toHaveTextContent(
      ['Abbrechen', 'Link kopieren', 'Link erneut öffnen', note].join(''),
    );
  });
});

describe('LoginScreen after a session ended', () => {
  it.each([
    ['a lost session says why', { sessionLost: true }, sessionLostText],
    ['a fresh start says nothing', {}, null],
    ['an error takes the place of the note', { sessionLost: true, error: 'Kaputt.' }, null],
  ])('%s', (_, props, note) => {
    renderScreen(props);
    const shown = screen.queryByTestId('login-session-lost');
    if (note === null) {
      expect(shown).toBeNull();
    } else {
      expect(shown).toHaveTextContent(note);
      expect(shown).toHaveAttribute('role', 'status');
    }
  });
});
