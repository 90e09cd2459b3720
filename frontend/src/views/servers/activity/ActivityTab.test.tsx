import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CustomerOperation, GameserverDetail } from '../../../bridge/generated/records';
import * as ServerService from '../../../bridge/generated/ServerService';
import { ActivityTab } from './ActivityTab';

vi.mock('../../../bridge/generated/ServerService', () => ({ Operations: vi.fn() }));

const operations = vi.mocked(ServerService.Operations);

const operation = (fields: Record<string, unknown>) =>
  CustomerOperation.createFrom({ id: 'op_1', created_at: '2026-12-13T10:00:00Z', ...fields });

async function settle() {
  await act(async () => undefined);
}

async function renderActivity() {
  const view = render(
    <ActivityTab
      detail={GameserverDetail.createFrom({ id: 'gs_1' })}
      serverName="Alpha"
      onChanged={vi.fn()}
    />,
  );
  await settle();
  return view;
}

beforeEach(() => {
  vi.useFakeTimers();
  operations.mockResolvedValue([]);
});

afterEach(() => {
  vi.useRealTimers();
});

describe('ActivityTab', () => {
  it('shows the loading line until the operations arrive', async () => {
    operations.mockReturnValue(new Promise(() => undefined));
    await renderActivity();
    expect(operations).toHaveBeenCalledWith('gs_1');
    expect(screen.getByRole('status')).toHaveTextContent('Aktivität wird geladen …');
    expect(screen.getByRole('button', { name: 'Aktualisieren' })).toBeDisabled();
  });

  it.each([
    [
      { type: 'gameserver.start', status: 'running', progress: 42.6 },
      'Server wird gestartet',
      'Läuft',
      '42.6',
      '43 %',
    ],
    [
      { type: 'backup.restore', status: 'running', progress: 180 },
      'Backup wird wiederhergestellt',
      'Läuft',
      '100',
      '100 %',
    ],
    [
      { type: 'update', status: 'failed', progress: -10 },
      'Server wird aktualisiert',
      'Fehlgeschlagen',
      '0',
      '0 %',
    ],
    [
      { type: 'stop', status: 'completed', progress: null },
      'Server wird gestoppt',
      'Abgeschlossen',
      '0',
      'Abgeschlossen',
    ],
    [{ type: 'sync', status: 'queued' }, 'Servervorgang', 'Wartet', '0', 'Wartet'],
  ])('row for %j', async (fields, label, status, valueNow, side) => {
    operations.mockResolvedValue([operation(fields)]);
    await renderActivity();
    const row = screen.getByRole('listitem');
    expect(row).toHaveTextContent(label);
    expect(row.querySelector('.activity-title')).toHaveTextContent(status);
    expect(row.querySelector('.activity-side strong')).toHaveTextContent(side);
    const bar = screen.getByRole('progressbar', { name: `Fortschritt: ${label}` });
    expect(bar).toHaveAttribute('aria-valuenow', valueNow);
    expect(bar).toHaveAttribute('aria-valuetext', side);
    expect(bar.firstElementChild).toHaveStyle({ width: `${valueNow}%` });
  });

  it('keeps the received order', async () => {
    operations.mockResolvedValue([
      operation({ id: 'op_2', type: 'stop' }),
      operation({ id: 'op_1', type: 'start' }),
    ]);
    await renderActivity();
    expect(screen.getAllByRole('progressbar').map((bar) => bar.getAttribute('aria-label'))).toEqual(
      ['Fortschritt: Server wird gestoppt', 'Fortschritt: Server wird gestartet'],
    );
  });

  it('shows the empty state', async () => {
    await renderActivity();
    expect(screen.getByText('Keine Vorgänge vorhanden')).toBeVisible();
    expect(
      screen.getByText('Für diesen Gameserver wurden noch keine Vorgänge erfasst.'),
    ).toBeVisible();
  });

  it('shows a failed load and clears it on a successful refresh', async () => {
    operations.mockRejectedValueOnce(new Error('AUTH_REQUIRED'));
    await renderActivity();
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Deine Halvenkor-Sitzung ist nicht mehr gültig.',
    );
    expect(screen.queryByText('Keine Vorgänge vorhanden')).not.toBeInTheDocument();

    operations.mockResolvedValue([operation({ type: 'start' })]);
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Aktualisieren' }));
    });
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
    expect(
      screen.getByRole('progressbar', { name: 'Fortschritt: Server wird gestartet' }),
    ).toBeVisible();
  });

  it('polls silently every 5 s and stops when the view goes away', async () => {
    const { unmount } = await renderActivity();
    operations.mockRejectedValueOnce(new Error('network down'));
    await act(async () => {
      await vi.advanceTimersByTimeAsync(5000);
    });
    expect(operations).toHaveBeenCalledTimes(2);
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();

    operations.mockResolvedValue([operation({ type: 'restart', progress: 10 })]);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(5000);
    });
    expect(
      screen.getByRole('progressbar', { name: 'Fortschritt: Server wird neu gestartet' }),
    ).toBeVisible();

    unmount();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(20000);
    });
    expect(operations).toHaveBeenCalledTimes(3);
  });
});
