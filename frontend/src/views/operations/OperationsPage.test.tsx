import { act, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CustomerOperation, DashboardServer } from '../../bridge/generated/records';
import * as ServerService from '../../bridge/generated/ServerService';
import OperationsPage from './OperationsPage';

vi.mock('../../bridge/generated/ServerService', () => ({ AllOperations: vi.fn() }));

const allOperations = vi.mocked(ServerService.AllOperations);

const op = (fields: Record<string, unknown>) => CustomerOperation.createFrom(fields);

const operations = [
  op({
    id: 'o1',
    type: 'gameserver.install',
    status: 'queued',
    resource_type: 'gameserver',
    resource_id: 'gs_1',
    created_at: '2026-12-13T10:00:00Z',
  }),
  op({ id: 'o2', type: 'backup.create', status: 'failed', created_at: '2026-12-13T11:00:00Z' }),
  op({
    id: 'o3',
    type: 'gameserver.start',
    status: 'completed',
    progress: 100,
    created_at: '2026-12-13T09:00:00Z',
  }),
];

const servers = [DashboardServer.createFrom({ id: 'gs_1', name: 'Kreativwelt' })];

async function settle() {
  await act(async () => undefined);
}

async function renderPage() {
  render(<OperationsPage servers={servers} />);
  await settle();
}

const cards = () => screen.queryAllByTestId('operation-card');

beforeEach(() => {
  vi.useFakeTimers();
  allOperations.mockResolvedValue(operations);
});

afterEach(() => {
  vi.useRealTimers();
});

describe('operations page', () => {
  it('shows the loading line until the list arrives', async () => {
    allOperations.mockReturnValue(new Promise(() => undefined));
    await renderPage();
    expect(screen.getByRole('status')).toHaveTextContent('Vorgänge werden geladen …');
    expect(screen.getByRole('button', { name: 'Aktualisieren' })).toBeDisabled();
  });

  it('lists the operations the newest first with counts and filters', async () => {
    await renderPage();
    expect(cards().map((card) => card.dataset.outcome)).toEqual(['error', 'pending', 'success']);
    const [failed, queued] = cards();
    expect(failed).toHaveTextContent('Backup wird erstellt');
    expect(failed).toHaveTextContent('Allgemeiner Halvenkor-Vorgang');
    expect(failed).toHaveTextContent('Dieser Vorgang konnte nicht abgeschlossen werden.');
    expect(queued).toHaveTextContent('Server wird installiert');
    expect(queued).toHaveTextContent('Kreativwelt');
    expect(queued).toHaveTextContent('Wartet');
    expect(queued).toHaveTextContent('Fortschritt wird noch ermittelt');
    expect(within(queued).getByRole('progressbar')).toHaveAttribute('aria-valuenow', '8');

    act(() => screen.getByRole('button', { name: 'Aktiv 1' }).click());
    expect(cards()).toHaveLength(1);
    act(() => screen.getByRole('button', { name: 'Abgeschlossen 1' }).click());
    expect(cards()[0]).toHaveTextContent('100 %');
    expect(screen.getByRole('button', { name: 'Fehler 1' })).toBeInTheDocument();
  });

  it('refreshes quietly every five seconds and keeps the list when that fails', async () => {
    await renderPage();
    allOperations.mockRejectedValueOnce(new Error('network down'));
    await act(async () => vi.advanceTimersByTime(5000));
    expect(allOperations).toHaveBeenCalledTimes(2);
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.queryByRole('status')).toBeNull();
    expect(cards()).toHaveLength(3);

    allOperations.mockResolvedValueOnce([operations[0]]);
    await act(async () => vi.advanceTimersByTime(5000));
    expect(cards()).toHaveLength(1);
  });

  it('shows a failed load with a retry and keeps the list', async () => {
    await renderPage();
    allOperations.mockRejectedValueOnce(new Error('AUTH_REQUIRED'));
    act(() => screen.getByRole('button', { name: 'Aktualisieren' }).click());
    await settle();
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Die Vorgänge konnten nicht geladen werden.',
    );
    expect(cards()).toHaveLength(3);

    act(() => screen.getByRole('button', { name: 'Erneut laden' }).click());
    await settle();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('explains an empty list and an empty filter', async () => {
    allOperations.mockResolvedValue([]);
    await renderPage();
    expect(screen.getByText('Keine Vorgänge vorhanden')).toBeInTheDocument();

    allOperations.mockResolvedValue([operations[2]]);
    await act(async () => vi.advanceTimersByTime(5000));
    act(() => screen.getByRole('button', { name: 'Fehler 0' }).click());
    expect(screen.getByText('Keine Vorgänge in diesem Filter')).toBeInTheDocument();
  });

  it('stops refreshing when the page is left', async () => {
    render(<OperationsPage servers={servers} />).unmount();
    await act(async () => vi.advanceTimersByTime(20_000));
    expect(allOperations).toHaveBeenCalledTimes(1);
  });
});
