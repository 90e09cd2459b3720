import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { AccountProfile, ClientSettings } from '../../bridge/generated/records';
import * as SettingsService from '../../bridge/generated/SettingsService';
import { defaultClientSettings } from '../../bridge/settings';
import { ClientPanel } from './ClientPanel';

vi.mock('../../bridge/generated/SettingsService', () => ({ Load: vi.fn(), Save: vi.fn() }));

const load = vi.mocked(SettingsService.Load);
const save = vi.mocked(SettingsService.Save);

const unreadableNotice =
  'Die Einstellungen konnten nicht gelesen werden. Es werden die Standardwerte angezeigt; gespeichert wird erst, wenn du etwas änderst.';

const profile = AccountProfile.createFrom({
  id: 'usr_lena',
  email: 'lena@demo.halvenkor.de',
  display_name: 'Lena Hoffmann',
  customer_number: 'K-100231',
});

const stored = (fields: Partial<ClientSettings> = {}) =>
  ClientSettings.createFrom({
    ...defaultClientSettings(),
    lastSection: 'servers',
    mainWindow: { x: 40, y: 30, width: 1600, height: 900, maximised: true },
    ...fields,
  });

const switchFor = (title: string) => screen.getByRole('switch', { name: title });

async function settle() {
  await act(async () => undefined);
}

function renderPanel(logout = vi.fn(() => Promise.resolve())) {
  const openHelp = vi.fn();
  const openAbout = vi.fn();
  render(
    <ClientPanel profile={profile} logout={logout} openHelp={openHelp} openAbout={openAbout} />,
  );
  return { logout, openHelp, openAbout };
}

beforeEach(() => {
  load.mockReset();
  save.mockReset();
  save.mockResolvedValue();
  delete document.documentElement.dataset.reducedMotion;
});

describe('ClientPanel', () => {
  it('shows the defaults and ignores clicks until the settings are read', async () => {
    let answer: (settings: ClientSettings) => void = () => undefined;
    load.mockReturnValue(new Promise((resolve) => (answer = resolve)));
    renderPanel();

    const tray = switchFor('Beim Schließen im Infobereich weiterlaufen');
    expect(tray).toHaveAttribute('aria-checked', 'true');
    expect(switchFor('Beim Start minimiert')).toHaveAttribute('aria-checked', 'false');
    expect(tray).toBeDisabled();
    fireEvent.click(tray);
    expect(save).not.toHaveBeenCalled();

    await act(async () => answer(stored({ closeToTray: false })));
    expect(tray).toHaveAttribute('aria-checked', 'false');
    expect(tray).toBeEnabled();
  });

  it('stores a change over the stored record, keeping what the frame keeps there', async () => {
    load.mockResolvedValue(stored());
    renderPanel();
    await settle();

    const online = switchFor('Freund geht online');
    expect(online).toHaveAttribute('aria-checked', 'true');
    fireEvent.click(online);
    expect(online).toHaveAttribute('aria-checked', 'false');
    await settle();

    expect(save).toHaveBeenCalledTimes(1);
    expect({ ...save.mock.calls[0][0] }).toEqual({ ...stored(), notifyFriendOnline: false });
    expect(screen.queryByText(unreadableNotice)).not.toBeInTheDocument();
  });

  it('stores changes in the order they were made', async () => {
    let file = stored();
    load.mockImplementation(async () => ClientSettings.createFrom(file));
    save.mockImplementation(async (settings) => {
      file = ClientSettings.createFrom(settings);
    });
    renderPanel();
    await settle();

    fireEvent.click(switchFor('Beim Start minimiert'));
    fireEvent.click(switchFor('Direktnachrichten'));
    fireEvent.click(switchFor('Beim Start minimiert'));
    await settle();

    expect(save).toHaveBeenCalledTimes(3);
    expect(file.startMinimised).toBe(false);
    expect(file.notifyDirectMessages).toBe(false);
    expect(file.lastSection).toBe('servers');
  });

  it('says that the defaults are shown when the settings file cannot be read, and writes nothing until a change', async () => {
    load.mockRejectedValue(new Error('settings: invalid character'));
    renderPanel();
    await settle();

    expect(screen.getByRole('status')).toHaveTextContent(unreadableNotice);
    expect(switchFor('Desktop-Meldungen')).toHaveAttribute('aria-checked', 'true');
    expect(switchFor('Reduzierte Animationen')).toHaveAttribute('aria-checked', 'false');
    expect(save).not.toHaveBeenCalled();

    save.mockImplementation(async () => {
      load.mockResolvedValue(stored({ reducedMotion: false }));
    });
    fireEvent.click(switchFor('Beim Start minimiert'));
    await settle();

    expect({ ...save.mock.calls[0][0] }).toEqual({
      ...defaultClientSettings(),
      startMinimised: true,
    });
    expect(screen.queryByText(unreadableNotice)).not.toBeInTheDocument();
  });

  it('keeps the notice while the file stays unreadable', async () => {
    load.mockRejectedValue(new Error('settings: permission denied'));
    save.mockRejectedValue(new Error('settings: read-only file system'));
    renderPanel();
    await settle();

    fireEvent.click(switchFor('Beim Start minimiert'));
    await settle();

    expect(switchFor('Beim Start minimiert')).toHaveAttribute('aria-checked', 'true');
    expect(screen.getByRole('status')).toHaveTextContent(unreadableNotice);
  });

  it('locks the five notification switches while desktop notifications are off', async () => {
    load.mockResolvedValue(stored({ desktopNotifications: false, notifyBackend: false }));
    renderPanel();
    await settle();

    const locked = [
      'Halvenkor Benachrichtigungen',
      'Freundschaftsanfragen',
      'Freund geht online',
      'Freund startet ein Spiel',
      'Direktnachrichten',
    ];
    for (const title of locked) expect(switchFor(title)).toBeDisabled();
    expect(switchFor('Halvenkor Benachrichtigungen')).toHaveAttribute('aria-checked', 'false');
    expect(switchFor('Freundschaftsanfragen')).toHaveAttribute('aria-checked', 'true');

    fireEvent.click(switchFor('Desktop-Meldungen'));
    for (const title of locked) expect(switchFor(title)).toBeEnabled();
    await settle();
  });

  it('switches reduced motion for this window at once', async () => {
    load.mockResolvedValue(stored());
    renderPanel();
    await settle();

    fireEvent.click(switchFor('Reduzierte Animationen'));
    expect(document.documentElement.dataset.reducedMotion).toBe('true');
    fireEvent.click(switchFor('Reduzierte Animationen'));
    expect(document.documentElement.dataset.reducedMotion).toBe('false');
    await settle();
  });

  it('shows the account, signs out with a busy button and opens help and about', async () => {
    load.mockResolvedValue(stored());
    let finish: () => void = () => undefined;
    const { logout, openHelp, openAbout } = renderPanel(
      vi.fn(() => new Promise<void>((resolve) => (finish = resolve))),
    );
    await settle();

    expect(screen.getByText('Lena Hoffmann · lena@demo.halvenkor.de')).toBeInTheDocument();
    expect(screen.getByText('Kundennummer K-100231')).toBeInTheDocument();
    expect(screen.getByText('Tavonix v0.9.4-beta.2')).toBeInTheDocument();

    fireEvent.click(screen.getByRole('button', { name: 'Abmelden' }));
    const busy = screen.getByRole('button', { name: 'Wird abgemeldet …' });
    expect(busy).toBeDisabled();
    expect(logout).toHaveBeenCalledTimes(1);
    await act(async () => finish());

    fireEvent.click(screen.getByRole('button', { name: 'Hilfe öffnen' }));
    fireEvent.click(screen.getByRole('button', { name: 'Info über Tavonix' }));
    expect(openHelp).toHaveBeenCalledTimes(1);
    expect(openAbout).toHaveBeenCalledTimes(1);
  });
});
