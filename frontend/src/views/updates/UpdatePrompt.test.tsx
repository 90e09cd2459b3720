import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { updateHost } from '../../bridge/buildSettings';
import type { TavonixPreparedUpdate } from '../../bridge/generated/records';
import * as UpdateService from '../../bridge/generated/UpdateService';
import { onEvent } from '../../bridge/runtime';
import { manifest, pendingCall, progressEvents, updateCheck } from './testSupport';
import { UpdatePrompt } from './UpdatePrompt';

vi.mock('../../bridge/generated/UpdateService', () => ({
  Latest: vi.fn(),
  DownloadLatest: vi.fn(),
  InstallPrepared: vi.fn(),
}));
vi.mock('../../bridge/runtime', () => ({ onEvent: vi.fn() }));

const service = vi.mocked(UpdateService);
const MiB = 1024 * 1024;
const fifteenMinutes = 900_000;

async function advance(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

async function click(element: HTMLElement) {
  await act(async () => {
    fireEvent.click(element);
  });
}

const dialog = () => screen.queryByRole('dialog', { name: 'Tavonix-Update verfügbar' });
const button = (name: string) => within(dialog()!).getByRole('button', { name });

/** Renders the prompt and lets the first check answer with the given release. */
async function shownWith(check = updateCheck()) {
  service.Latest.mockResolvedValue(check);
  render(<UpdatePrompt />);
  await advance(5000);
  expect(dialog()).toBeInTheDocument();
}

let events: ReturnType<typeof progressEvents>;

beforeEach(() => {
  vi.useFakeTimers();
  for (const fn of Object.values(service)) fn.mockReset();
  events = progressEvents(vi.mocked(onEvent));
});

afterEach(() => {
  vi.useRealTimers();
});

describe('schedule', () => {
  it('checks 5 s after the start and then every 15 minutes; a failed check stays silent', async () => {
    service.Latest.mockRejectedValue(new Error('UPDATE_MANIFEST_REQUEST_FAILED: offline'));
    render(<UpdatePrompt />);
    await advance(4999);
    expect(service.Latest).not.toHaveBeenCalled();
    await advance(1);
    expect(service.Latest).toHaveBeenCalledTimes(1);
    expect(dialog()).not.toBeInTheDocument();

    service.Latest.mockResolvedValue(updateCheck());
    await advance(fifteenMinutes - 1);
    expect(service.Latest).toHaveBeenCalledTimes(1);
    await advance(1);
    expect(service.Latest).toHaveBeenCalledTimes(2);
    expect(dialog()).toBeInTheDocument();
  });

  it.each([
    ['nothing newer', updateCheck({ update_available: false })],
    ['no manifest', updateCheck({ manifest: null })],
  ])('shows nothing for %s', async (_case, check) => {
    service.Latest.mockResolvedValue(check);
    render(<UpdatePrompt />);
    await advance(5000);
    expect(dialog()).not.toBeInTheDocument();
  });

  it('shows the release with the raw platform values, its size, notes and source', async () => {
    await shownWith(updateCheck({ manifest: manifest({ notes: '' }) }));
    const shown = dialog()!;
    expect(within(shown).getByRole('heading', { name: 'Update verfügbar' })).toBeInTheDocument();
    expect(shown).toHaveTextContent('Eine neue Tavonix-Version für linux / amd64 ist verfügbar.');
    expect(within(shown).getByText('linux').tagName).toBe('STRONG');
    expect(shown).toHaveTextContent('Tavonix 0.9.512.0 MiB · SHA-256-verifiziert');
    expect(shown).toHaveTextContent(
      'Für diese Version wurden keine zusätzlichen Hinweise veröffentlicht.',
    );
    expect(shown).toHaveTextContent(
      `Das Update wird ausschließlich von ${updateHost} geladen. Tavonix prüft Größe, SHA-256 und plattformspezifische Paketdaten, bevor der Installer gestartet wird.`,
    );
    expect(button('Später')).toBeEnabled();
    expect(button('Update installieren')).toBeEnabled();
  });
});

describe('dismissal', () => {
  it('"Später" silences this version in this window; a newer one shows again', async () => {
    await shownWith();
    await click(button('Später'));
    expect(dialog()).not.toBeInTheDocument();

    // The schedule starts over: the next check comes after 5 s.
    await advance(5000);
    expect(service.Latest).toHaveBeenCalledTimes(2);
    expect(dialog()).not.toBeInTheDocument();
    await advance(fifteenMinutes);
    expect(dialog()).not.toBeInTheDocument();

    service.Latest.mockResolvedValue(updateCheck({ manifest: manifest({ version: '0.9.6' }) }));
    await advance(fifteenMinutes);
    expect(dialog()).toHaveTextContent('Tavonix 0.9.6');
  });

  it('Escape dismisses like "Später", pressing beside the dialog does not', async () => {
    await shownWith();
    fireEvent.mouseDown(dialog()!.parentElement!);
    expect(dialog()).toBeInTheDocument();
    fireEvent.keyDown(dialog()!, { key: 'Escape' });
    expect(dialog()).not.toBeInTheDocument();
  });

  it('a required update cannot be put off in any way', async () => {
    await shownWith(updateCheck({ required: true }));
    expect(button('Dieses Update ist erforderlich')).toBeDisabled();
    expect(within(dialog()!).queryByRole('button', { name: 'Später' })).not.toBeInTheDocument();
    fireEvent.keyDown(dialog()!, { key: 'Escape' });
    fireEvent.mouseDown(dialog()!.parentElement!);
    expect(dialog()).toBeInTheDocument();
  });

  it('a dismissed version that has become required shows again', async () => {
    await shownWith();
    await click(button('Später'));
    service.Latest.mockResolvedValue(updateCheck({ required: true }));
    await advance(5000);
    expect(button('Dieses Update ist erforderlich')).toBeDisabled();
  });
});

describe('install', () => {
  it('downloads with progress, starts the installer and stays in the launch state', async () => {
    await shownWith();
    const download = pendingCall<TavonixPreparedUpdate>();
    service.DownloadLatest.mockImplementation(download.start);
    const install = pendingCall<void>();
    service.InstallPrepared.mockImplementation(install.start);

    await click(button('Update installieren'));
    expect(button('Wird heruntergeladen …')).toBeDisabled();
    expect(button('Später')).toBeDisabled();
    act(() => events.emit('download', 9 * MiB, 12 * MiB));
    expect(within(dialog()!).getByRole('progressbar')).toHaveAttribute('aria-valuenow', '75');

    // A newer release found meanwhile does not replace the one being installed.
    service.Latest.mockResolvedValue(updateCheck({ manifest: manifest({ version: '0.9.6' }) }));
    await advance(fifteenMinutes);
    expect(dialog()).toHaveTextContent('Tavonix 0.9.5');

    await act(async () => download.resolve({} as TavonixPreparedUpdate));
    expect(button('Installer wird gestartet …')).toBeDisabled();
    expect(within(dialog()!).queryByRole('progressbar')).not.toBeInTheDocument();

    expect(button('Installer wird gestartet …')).toHaveAttribute('aria-busy', 'true');
    await act(async () => install.resolve());
    expect(button('Installer wird gestartet …')).toBeDisabled();
    expect(button('Installer wird gestartet …')).not.toHaveAttribute('aria-busy');
    expect(button('Später')).toBeDisabled();
    expect(dialog()).toHaveTextContent(
      'Systemfreigabe geöffnet. Schließe Tavonix nach erfolgreicher Installation und starte es anschließend neu.',
    );
  });

  it.each([
    [
      'a redirect to a foreign host',
      () =>
        service.DownloadLatest.mockRejectedValue(
          new Error('UPDATE_DOWNLOAD_FAILED: UPDATE_REDIRECT_HOST_REJECTED'),
        ),
      'Der Updatepfad wurde auf einen nicht erlaubten Host umgeleitet.',
    ],
    [
      'a failed installer start',
      () => {
        service.DownloadLatest.mockResolvedValue({} as TavonixPreparedUpdate);
        service.InstallPrepared.mockRejectedValue(
          new Error('UPDATE_INSTALLER_START_FAILED: no such file'),
        );
      },
      'Das Update konnte gerade nicht abgeschlossen werden. Du kannst es später unter Einstellungen → Tavonix-Updates erneut versuchen.',
    ],
  ])('%s returns to idle with its message', async (_case, arrange, message) => {
    await shownWith();
    arrange();
    await click(button('Update installieren'));
    expect(within(dialog()!).getByRole('alert')).toHaveTextContent(message);
    expect(button('Update installieren')).toBeEnabled();
    expect(button('Später')).toBeEnabled();

    await click(button('Später'));
    expect(dialog()).not.toBeInTheDocument();
  });

  it('a cancelled download returns to idle with a calm note', async () => {
    await shownWith();
    const download = pendingCall<TavonixPreparedUpdate>();
    service.DownloadLatest.mockImplementation(download.start);
    await click(button('Update installieren'));

    await click(button('Abbrechen'));

    expect(download.aborted()).toBe(true);
    expect(dialog()).toHaveTextContent('Download abgebrochen.');
    expect(within(dialog()!).queryByRole('alert')).not.toBeInTheDocument();
    expect(within(dialog()!).queryByRole('progressbar')).not.toBeInTheDocument();
    expect(service.InstallPrepared).not.toHaveBeenCalled();
    expect(button('Update installieren')).toBeEnabled();
  });
});
