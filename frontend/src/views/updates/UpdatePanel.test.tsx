import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { updateHost } from '../../bridge/buildSettings';
import type { TavonixPreparedUpdate, TavonixUpdateCheck } from '../../bridge/generated/records';
import * as UpdateService from '../../bridge/generated/UpdateService';
import { onEvent } from '../../bridge/runtime';
import { manifest, pendingCall, progressEvents, updateCheck } from './testSupport';
import { UpdatePanel } from './UpdatePanel';

vi.mock('../../bridge/generated/UpdateService', () => ({
  Latest: vi.fn(),
  DownloadLatest: vi.fn(),
  InstallPrepared: vi.fn(),
}));
vi.mock('../../bridge/runtime', () => ({ onEvent: vi.fn() }));

const service = vi.mocked(UpdateService);
const MiB = 1024 * 1024;
const linuxStarted =
  'Systemfreigabe geöffnet. Schließe Tavonix nach erfolgreicher Installation und starte es anschließend neu.';

async function settle() {
  await act(async () => undefined);
}

async function click(element: HTMLElement) {
  await act(async () => {
    fireEvent.click(element);
  });
}

async function renderPanel(check: TavonixUpdateCheck = updateCheck()) {
  service.Latest.mockResolvedValue(check);
  render(<UpdatePanel />);
  await settle();
}

const button = (name: string) => screen.getByRole('button', { name });
const installButton = () => button('0.9.5 herunterladen & installieren');
const progressText = () => screen.queryByTestId('update-progress-text');

let events: ReturnType<typeof progressEvents>;

beforeEach(() => {
  for (const fn of Object.values(service)) fn.mockReset();
  events = progressEvents(vi.mocked(onEvent));
});

describe('check', () => {
  it('shows a newer required release with every fact of the manifest', async () => {
    await renderPanel(
      updateCheck({ required: true, manifest: manifest({ notes: 'Zeile eins\nZeile zwei' }) }),
    );

    expect(screen.getByRole('heading', { name: 'Automatische Updates' })).toBeInTheDocument();
    expect(screen.getByText(updateHost, { selector: 'code' })).toBeInTheDocument();
    expect(screen.getByTestId('update-versions')).toHaveTextContent(
      'InstalliertTavonix 0.9.4-beta.2VeröffentlichtTavonix 0.9.5Update verfügbar',
    );
    expect(screen.getByTestId('update-badge')).toHaveAttribute('data-available', 'true');
    const release = screen.getByTestId('update-release');
    expect(release).toHaveTextContent('Linux64-Bit (x86-64)12.0 MiBVeröffentlicht');
    expect(release).toHaveTextContent('ERFORDERLICHES UPDATE');
    expect(release).toHaveTextContent('Eine neuere Tavonix-Version ist verfügbar.');
    expect(release).toHaveTextContent('Zeile eins Zeile zwei');
    expect(release).toHaveTextContent(`Quelle: ${updateHost} · SHA-256: ${'ab'.repeat(32)}`);
    expect(installButton()).toBeEnabled();
  });

  it('offers the download even when the API withholds it, and says so', async () => {
    await renderPanel(
      updateCheck({ download_enabled: false, download_gate_updated_at: '2026-03-01T08:00:00Z' }),
    );
    expect(screen.getByTestId('update-badge')).toHaveTextContent('Download nicht freigegeben');
    expect(
      screen.getByText(/^Die Halvenkor API hat Downloads für dieses Betriebssystem derzeit/),
    ).toHaveTextContent(/Stand: .+\.$/);
    expect(installButton()).toBeInTheDocument();
  });

  it('without any release shows neither a card nor an install button', async () => {
    await renderPanel(updateCheck({ update_available: false, manifest: null }));
    expect(screen.getByTestId('update-versions')).toHaveTextContent('Nicht verfügbar');
    expect(screen.getByTestId('update-badge')).toHaveTextContent('Noch keine Veröffentlichung');
    expect(screen.queryByTestId('update-release')).not.toBeInTheDocument();
  });

  it('is busy while checking, and a failed check shows its message and forgets the result', async () => {
    await renderPanel();
    const answer = pendingCall<TavonixUpdateCheck>();
    service.Latest.mockImplementation(answer.start);

    await click(button('Jetzt prüfen'));
    expect(button('Wird geprüft …')).toBeDisabled();
    expect(installButton()).toBeEnabled();

    await act(async () =>
      answer.reject(new Error('UPDATE_MANIFEST_REQUEST_FAILED: connection refused')),
    );
    expect(screen.getByRole('alert')).toHaveTextContent(
      `${updateHost} konnte für die Updateprüfung nicht erreicht werden.`,
    );
    expect(screen.getByTestId('update-badge')).toHaveTextContent('Noch keine Veröffentlichung');
    expect(screen.queryByTestId('update-release')).not.toBeInTheDocument();
    expect(button('Jetzt prüfen')).toBeEnabled();

    service.Latest.mockResolvedValue(updateCheck());
    await click(button('Jetzt prüfen'));
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });
});

describe('install', () => {
  it('shows the download with bytes and rate, then the check, then starts the installer', async () => {
    const now = vi.spyOn(performance, 'now');
    await renderPanel();
    const download = pendingCall<TavonixPreparedUpdate>();
    service.DownloadLatest.mockImplementation(download.start);
    service.InstallPrepared.mockResolvedValue(undefined);

    await click(installButton());
    expect(button('Update wird vorbereitet …')).toBeDisabled();
    expect(button('Jetzt prüfen')).toBeDisabled();
    expect(progressText()).toHaveTextContent('Update wird heruntergeladen und geprüft …');
    const bar = screen.getByRole('progressbar', { name: 'Fortschritt des Updates' });
    expect(bar).toHaveAttribute('aria-valuenow', '0');

    now.mockReturnValue(1000);
    act(() => events.emit('download', 0, 12 * MiB));
    now.mockReturnValue(4000);
    act(() => events.emit('download', 6 * MiB, 12 * MiB));
    expect(bar).toHaveAttribute('aria-valuenow', '50');
    expect(screen.getByTestId('update-download-amount')).toHaveTextContent(
      '6.0 MiB von 12.0 MiB · 2.0 MiB/s',
    );

    act(() => events.emit('verify', 12 * MiB, 12 * MiB));
    expect(screen.getByTestId('update-download')).toHaveTextContent('Paket wird geprüft …');
    expect(bar).toHaveAttribute('aria-valuenow', '100');

    await act(async () => download.resolve({ version: '0.9.5' } as TavonixPreparedUpdate));
    expect(service.InstallPrepared).toHaveBeenCalledTimes(1);
    expect(progressText()).toHaveTextContent(linuxStarted);
    expect(screen.queryByRole('progressbar')).not.toBeInTheDocument();
    expect(events.listening()).toBe(false);
    expect(installButton()).toBeEnabled();
  });

  it('names the Windows setup after starting a Windows installer', async () => {
    await renderPanel(updateCheck({ manifest: manifest({ platform: 'windows' }) }));
    service.DownloadLatest.mockResolvedValue({} as TavonixPreparedUpdate);
    service.InstallPrepared.mockResolvedValue(undefined);
    await click(installButton());
    expect(progressText()).toHaveTextContent(
      'Das Halvenkor-Setup wurde gestartet. Folge dem deutschen Installationsdialog.',
    );
  });

  it.each([
    [
      'a refused package',
      () => service.DownloadLatest.mockRejectedValue(new Error('UPDATE_SHA256_MISMATCH')),
      'Die Prüfsumme des Downloads stimmt nicht. Das Update wurde verworfen.',
      0,
    ],
    [
      'a missing pkexec',
      () => {
        service.DownloadLatest.mockResolvedValue({} as TavonixPreparedUpdate);
        service.InstallPrepared.mockRejectedValue(new Error('UPDATE_PKEXEC_MISSING'));
      },
      'Für die Linux-Installation wird Polkit (pkexec) benötigt.',
      1,
    ],
  ])('%s ends the sequence with its message', async (_case, arrange, message, installs) => {
    await renderPanel();
    arrange();
    await click(installButton());
    expect(screen.getByRole('alert')).toHaveTextContent(message);
    expect(progressText()).not.toBeInTheDocument();
    expect(service.InstallPrepared).toHaveBeenCalledTimes(installs);
    expect(installButton()).toBeEnabled();
    expect(button('Jetzt prüfen')).toBeEnabled();
  });

  it('a cancelled download is a calm note, never handed to the installer', async () => {
    await renderPanel();
    const download = pendingCall<TavonixPreparedUpdate>();
    service.DownloadLatest.mockImplementation(download.start);
    await click(installButton());
    act(() => events.emit('download', 3 * MiB, 12 * MiB));

    await click(button('Abbrechen'));

    expect(download.aborted()).toBe(true);
    expect(screen.getByText('Download abgebrochen.')).toBeInTheDocument();
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
    expect(screen.queryByRole('progressbar')).not.toBeInTheDocument();
    expect(progressText()).not.toBeInTheDocument();
    expect(service.InstallPrepared).not.toHaveBeenCalled();
    expect(installButton()).toBeEnabled();
  });

  it('a download that finishes while being cancelled still counts as cancelled', async () => {
    await renderPanel();
    const download = pendingCall<TavonixPreparedUpdate>(false);
    service.DownloadLatest.mockImplementation(download.start);
    await click(installButton());

    await click(button('Abbrechen'));
    expect(button('Wird abgebrochen …')).toBeDisabled();
    act(() => events.emit('download', 12 * MiB, 12 * MiB));
    expect(screen.getByRole('progressbar')).toHaveAttribute('aria-valuenow', '0');

    await act(async () => download.resolve({} as TavonixPreparedUpdate));
    expect(screen.getByText('Download abgebrochen.')).toBeInTheDocument();
    expect(service.InstallPrepared).not.toHaveBeenCalled();
  });
});
