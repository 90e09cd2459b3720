import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  BinaryPayload,
  GameserverBackup,
  GameserverDetail,
} from '../../../bridge/generated/records';
import * as ServerService from '../../../bridge/generated/ServerService';
import { saveBinaryPayload } from '../../../bridge/results';
import { BackupsTab } from './BackupsTab';

vi.mock('../../../bridge/generated/ServerService', () => ({
  Backups: vi.fn(),
  CreateBackup: vi.fn(),
  RestoreBackup: vi.fn(),
  DeleteBackup: vi.fn(),
  DownloadBackup: vi.fn(),
}));
vi.mock('../../../bridge/results', () => ({ saveBinaryPayload: vi.fn() }));

const service = vi.mocked(ServerService);
const save = vi.mocked(saveBinaryPayload);

const allBackupRights = { list: true, create: true, restore: true, delete: true };

function detailWith(fields: Record<string, unknown> = {}, backups: object = allBackupRights) {
  return GameserverDetail.createFrom({
    id: 'gs_1',
    observed_state: 'stopped',
    capabilities: { backups },
    ...fields,
  });
}

const backup = (id: string, status: string, fields: Record<string, unknown> = {}) =>
  GameserverBackup.createFrom({
    id,
    status,
    trigger_type: 'manual',
    size_bytes: 2048,
    created_at: '2026-12-13T10:00:00Z',
    ...fields,
  });

async function settle() {
  await act(async () => undefined);
}

async function click(element: HTMLElement) {
  await act(async () => {
    fireEvent.click(element);
  });
}

async function renderBackups(detail = detailWith()) {
  const view = render(<BackupsTab detail={detail} serverName="Alpha" onChanged={vi.fn()} />);
  await settle();
  return view;
}

const rows = () => screen.getAllByRole('listitem');
const inRow = (index: number, name: string) =>
  within(rows()[index]).queryByRole('button', { name });

beforeEach(() => {
  service.Backups.mockResolvedValue([backup('bk_1', 'completed')]);
  for (const action of ['CreateBackup', 'RestoreBackup', 'DeleteBackup'] as const)
    service[action].mockResolvedValue(GameserverBackup.createFrom({}));
});

describe('BackupsTab loading', () => {
  it('shows the locked panel and calls nothing without the list right', async () => {
    await renderBackups(detailWith({}, { ...allBackupRights, list: false }));
    expect(screen.getByRole('heading', { name: 'Backups nicht verfügbar' })).toBeVisible();
    expect(
      screen.getByText('Backups sind für diesen Gameserver derzeit nicht verfügbar.'),
    ).toBeVisible();
    expect(
      screen.getByText('Tavonix zeigt diese Funktion erst an, wenn sie sicher verfügbar ist.'),
    ).toBeVisible();
    expect(service.Backups).not.toHaveBeenCalled();
  });

  it('shows the loading line, then one row per backup', async () => {
    let answer: (list: GameserverBackup[]) => void = () => undefined;
    service.Backups.mockReturnValue(new Promise((resolve) => (answer = resolve)));
    render(<BackupsTab detail={detailWith()} serverName="Alpha" onChanged={vi.fn()} />);
    expect(screen.getByRole('status')).toHaveTextContent('Backups werden geladen …');
    expect(service.Backups).toHaveBeenCalledWith('gs_1');

    await act(async () =>
      answer([
        backup('bk_1', 'COMPLETED'),
        backup('bk_2', 'running', { trigger_type: 'schedule', size_bytes: null }),
      ]),
    );
    expect(screen.queryByRole('status')).not.toBeInTheDocument();
    expect(rows()[0]).toHaveTextContent(/Manuell erstellt2\.0 KBAbgeschlossen/);
    expect(rows()[1]).toHaveTextContent(/Automatisch erstellt—Läuft/);
    expect(rows()[0].querySelector('.state-dot')).toHaveClass('completed');
  });

  it('shows the empty state for no backups', async () => {
    service.Backups.mockResolvedValue([]);
    await renderBackups();
    expect(screen.getByText('Noch keine Backups')).toBeVisible();
    expect(
      screen.getByText('Für diesen Gameserver sind noch keine Backups vorhanden.'),
    ).toBeVisible();
  });

  it('shows a failed load as the mapped error, without the empty state', async () => {
    service.Backups.mockRejectedValue(new Error('gameserver backups request: 404'));
    await renderBackups();
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Die angeforderte Serverressource ist nicht verfügbar.',
    );
    expect(screen.queryByText('Noch keine Backups')).not.toBeInTheDocument();
  });
});

describe('BackupsTab buttons', () => {
  it.each([
    ['completed', 'stopped', true, true, true],
    ['succeeded', 'stopped', true, true, true],
    ['completed', 'running', true, false, true],
    ['running', 'stopped', false, false, false],
    ['failed', 'stopped', false, false, false],
  ])('a %s backup on a %s server', async (status, state, download, restore, remove) => {
    service.Backups.mockResolvedValue([backup('bk_1', status)]);
    await renderBackups(detailWith({ observed_state: state }));
    expect(inRow(0, 'Download') !== null).toBe(download);
    expect(inRow(0, 'Wiederherstellen')?.hasAttribute('disabled')).toBe(!restore);
    expect(inRow(0, 'Löschen')?.hasAttribute('disabled')).toBe(!remove);
  });

  it('hides what the server does not allow', async () => {
    await renderBackups(detailWith({}, { list: true }));
    expect(screen.queryByRole('button', { name: 'Backup erstellen' })).not.toBeInTheDocument();
    expect(inRow(0, 'Wiederherstellen')).toBeNull();
    expect(inRow(0, 'Löschen')).toBeNull();
    expect(inRow(0, 'Download')).not.toBeNull();
  });

  it.each([
    ['stopped', true],
    ['running', false],
    ['failed', false],
  ])('creating on a %s server', async (state, enabled) => {
    await renderBackups(detailWith({ observed_state: state }));
    const create = screen.getByRole('button', { name: 'Backup erstellen' });
    if (enabled) {
      expect(create).toBeEnabled();
      expect(create).not.toHaveAttribute('title');
    } else {
      expect(create).toBeDisabled();
      expect(create).toHaveAttribute(
        'title',
        'Stoppe den Gameserver, bevor du ein manuelles Backup erstellst.',
      );
    }
  });
});

describe('BackupsTab actions', () => {
  it('creates a backup with progress, then reloads', async () => {
    let finish: () => void = () => undefined;
    service.CreateBackup.mockReturnValue(
      new Promise((resolve) => (finish = () => resolve(GameserverBackup.createFrom({})))),
    );
    await renderBackups();
    await click(screen.getByRole('button', { name: 'Backup erstellen' }));

    expect(service.CreateBackup).toHaveBeenCalledWith('gs_1');
    expect(screen.getByRole('button', { name: 'Wird gestartet …' })).toBeDisabled();
    expect(inRow(0, 'Löschen')).toBeDisabled();

    await act(async () => finish());
    expect(service.Backups).toHaveBeenCalledTimes(2);
    expect(screen.getByRole('button', { name: 'Backup erstellen' })).toBeEnabled();
  });

  it.each([
    ['Löschen', 'Dieses Backup wirklich löschen?', 'DeleteBackup'],
    [
      'Wiederherstellen',
      'Dieses Backup wirklich wiederherstellen? Die aktuellen Serverdaten werden dabei überschrieben.',
      'RestoreBackup',
    ],
  ] as const)('%s asks first and sends nothing when declined', async (name, question, call) => {
    await renderBackups();
    await click(inRow(0, name)!);
    const dialog = screen.getByRole('alertdialog');
    expect(dialog).toHaveTextContent(question);
    await click(within(dialog).getByRole('button', { name: 'Abbrechen' }));

    expect(service[call]).not.toHaveBeenCalled();
    expect(service.Backups).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['Löschen', 'DeleteBackup'],
    ['Wiederherstellen', 'RestoreBackup'],
  ] as const)('%s confirmed calls %s and reloads', async (name, call) => {
    await renderBackups();
    await click(inRow(0, name)!);
    await click(within(screen.getByRole('alertdialog')).getByRole('button', { name }));

    expect(service[call]).toHaveBeenCalledWith('gs_1', 'bk_1');
    expect(service.Backups).toHaveBeenCalledTimes(2);
  });

  it('a failed action keeps its error through the reload', async () => {
    service.DeleteBackup.mockRejectedValue(new Error('DELETE: 429 Too Many Requests'));
    await renderBackups();
    await click(inRow(0, 'Löschen')!);
    await click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Löschen' }));

    expect(service.Backups).toHaveBeenCalledTimes(2);
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Zu viele Aktionen in kurzer Zeit. Bitte kurz warten.',
    );
    expect(inRow(0, 'Löschen')).toBeEnabled();
  });

  it('downloads under the server name and backup id, without a reload', async () => {
    const payload = BinaryPayload.createFrom({
      content_type: 'application/gzip',
      data_base64: 'AA==',
    });
    service.DownloadBackup.mockResolvedValue(payload);
    await renderBackups();
    await click(inRow(0, 'Download')!);

    expect(service.DownloadBackup).toHaveBeenCalledWith('gs_1', 'bk_1');
    expect(save).toHaveBeenCalledWith(payload, 'Alpha-bk_1.tar.gz');
    expect(service.Backups).toHaveBeenCalledTimes(1);
  });
});

describe('BackupsTab following work in progress', () => {
  it('refreshes while a backup is running and stops once it has ended', async () => {
    vi.useFakeTimers();
    try {
      service.Backups.mockResolvedValueOnce([backup('bk_1', 'running')]);
      await renderBackups();
      expect(within(rows()[0]).getByText('Läuft')).toBeInTheDocument();

      service.Backups.mockResolvedValueOnce([backup('bk_1', 'completed')]);
      await act(async () => vi.advanceTimersByTimeAsync(3000));
      expect(within(rows()[0]).getByText('Abgeschlossen')).toBeInTheDocument();

      const calls = service.Backups.mock.calls.length;
      await act(async () => vi.advanceTimersByTimeAsync(9000));
      expect(service.Backups).toHaveBeenCalledTimes(calls);
    } finally {
      vi.useRealTimers();
    }
  });
});
