import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { BinaryPayload, GameserverDetail, GameserverLogs } from '../../../bridge/generated/records';
import * as ServerService from '../../../bridge/generated/ServerService';
import { saveBinaryPayload } from '../../../bridge/results';
import { LogsTab } from './LogsTab';

vi.mock('../../../bridge/generated/ServerService', () => ({
  Logs: vi.fn(),
  RefreshLogs: vi.fn(),
  DownloadLogs: vi.fn(),
}));
vi.mock('../../../bridge/results', () => ({ saveBinaryPayload: vi.fn() }));

const service = vi.mocked(ServerService);
const save = vi.mocked(saveBinaryPayload);

const logs = (lines: string[] | null, collectedAt = '2026-12-13T10:00:00Z') =>
  GameserverLogs.createFrom({ logs: lines, collected_at: collectedAt, count: lines?.length ?? 0 });

async function settle() {
  await act(async () => undefined);
}

async function click(name: string) {
  await act(async () => {
    fireEvent.click(screen.getByRole('button', { name }));
  });
}

async function renderLogs() {
  const view = render(
    <LogsTab
      detail={GameserverDetail.createFrom({ id: 'gs_1' })}
      serverName="Kreativwelt"
      onChanged={vi.fn()}
    />,
  );
  await settle();
  return view;
}

const logBox = () => screen.getByRole('region', { name: 'Logzeilen' });

beforeEach(() => {
  service.Logs.mockResolvedValue(logs(['[10:00] Start', '[10:01] Welt geladen']));
  service.RefreshLogs.mockResolvedValue(true);
});

describe('LogsTab', () => {
  it('shows the loading line, then 500 requested lines in one box', async () => {
    let answer: (received: GameserverLogs) => void = () => undefined;
    service.Logs.mockReturnValue(new Promise((resolve) => (answer = resolve)));
    render(
      <LogsTab
        detail={GameserverDetail.createFrom({ id: 'gs_1' })}
        serverName="A"
        onChanged={vi.fn()}
      />,
    );
    expect(screen.getByRole('status')).toHaveTextContent('Logs werden geladen …');
    expect(screen.getByRole('button', { name: 'Neu laden' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Download' })).toBeDisabled();

    await act(async () => answer(logs(['eins', 'zwei'])));
    expect(service.Logs).toHaveBeenCalledWith('gs_1', 500);
    expect(service.RefreshLogs).not.toHaveBeenCalled();
    expect(logBox().textContent).toBe('eins\nzwei');
    expect(screen.getByText(/^Stand: /)).toHaveTextContent('Stand: 13.12.2026');
    expect(screen.getByRole('button', { name: 'Neu laden' })).toBeEnabled();
  });

  it('shows the empty text for no lines', async () => {
    service.Logs.mockResolvedValue(logs(null, ''));
    await renderLogs();
    expect(screen.getByText('Noch keine Logzeilen verfügbar.')).toBeVisible();
    expect(screen.getByText('Stand: —')).toBeVisible();
  });

  it('"Neu laden" asks for fresh logs first, then reads them', async () => {
    await renderLogs();
    service.Logs.mockResolvedValue(logs(['frisch']));
    await click('Neu laden');
    expect(service.RefreshLogs).toHaveBeenCalledWith('gs_1');
    expect(service.RefreshLogs.mock.invocationCallOrder[0]).toBeLessThan(
      service.Logs.mock.invocationCallOrder[1],
    );
    expect(logBox().textContent).toBe('frisch');
  });

  it('keeps the shown lines when reloading fails', async () => {
    await renderLogs();
    service.RefreshLogs.mockRejectedValue(new Error('gameserver logs refresh: 404 Not Found'));
    await click('Neu laden');
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Die angeforderte Serverressource ist nicht verfügbar.',
    );
    expect(service.Logs).toHaveBeenCalledTimes(1);
    expect(logBox().textContent).toBe('[10:00] Start\n[10:01] Welt geladen');
  });

  it('downloads the whole log under the server name', async () => {
    const payload = BinaryPayload.createFrom({ content_type: 'text/plain', data_base64: 'YQ==' });
    service.DownloadLogs.mockResolvedValue(payload);
    await renderLogs();
    await click('Download');
    expect(service.DownloadLogs).toHaveBeenCalledWith('gs_1');
    expect(save).toHaveBeenCalledWith(payload, 'Kreativwelt-logs.txt');
  });

  it('shows a failed download as the mapped error without saving', async () => {
    service.DownloadLogs.mockRejectedValue(new Error('DOWNLOAD: 500 INTERNAL_ERROR'));
    await renderLogs();
    await click('Download');
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Die Serveraktion konnte gerade nicht abgeschlossen werden. Bitte versuche es erneut.',
    );
    expect(save).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: 'Download' })).toBeEnabled();
  });

  it('shows a failed first load as the error, with "Neu laden" to try again', async () => {
    service.Logs.mockRejectedValueOnce(new Error('logs: 503 SERVICE_UNAVAILABLE'));
    await renderLogs();
    expect(screen.getByRole('alert')).toBeVisible();
    expect(screen.queryByText('Noch keine Logzeilen verfügbar.')).not.toBeInTheDocument();

    await click('Neu laden');
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
    expect(logBox()).toBeVisible();
  });
});
