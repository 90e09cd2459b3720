import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { DashboardServer, GameserverDetail } from '../../bridge/generated/records';
import * as ServerService from '../../bridge/generated/ServerService';
import ServersPage from './ServersPage';

vi.mock('../../bridge/generated/ServerService', () => ({ List: vi.fn(), Detail: vi.fn() }));
vi.mock('../../bridge/runtime', () => ({ onEvent: () => () => undefined }));
// The tabs have their own tests; here each only names itself and its server.
vi.mock('./overview/OverviewTab', () => ({
  OverviewTab: ({ detail }: { detail: GameserverDetail }) => <p>overview of {detail.id}</p>,
}));
vi.mock('./backups/BackupsTab', () => ({
  BackupsTab: ({ detail }: { detail: GameserverDetail }) => <p>backups of {detail.id}</p>,
}));
vi.mock('./settings/SettingsTab', () => ({ SettingsTab: () => <p>settings</p> }));
vi.mock('./activity/ActivityTab', () => ({ ActivityTab: () => <p>activity</p> }));
// The terminal widget needs a canvas, which the test page does not have.
vi.mock('./console/ConsoleTab', () => ({ ConsoleTab: () => <p>console</p> }));

const list = vi.mocked(ServerService.List);
const detailOf = vi.mocked(ServerService.Detail);

const summaries = [
  { id: 'gs_a', name: 'Alpha', game_type: 'valheim', online: true },
  { id: 'gs_b', name: 'Beta', game_type: 'minecraft', observed_state: 'stopped' },
];
const capabilities = { backups: { list: true }, settings: { read: true } };

const dashboardServers = [
  DashboardServer.createFrom({ id: 'gs_a', game: { name: 'Valheim', short_name: 'VH' } }),
];

interface HarnessProps {
  initial?: string | null;
  initialServers?: DashboardServer[];
}

function Harness({ initial = null, initialServers = dashboardServers }: HarnessProps) {
  const [selected, setSelected] = useState<string | null>(initial);
  return (
    <ServersPage initialServers={initialServers} selectedId={selected} onSelect={setSelected} />
  );
}

async function settle() {
  await act(async () => undefined);
}

describe('servers page', () => {
  it('lists the servers as cards and opens the manager on one', async () => {
    list.mockResolvedValue(summaries as never);
    detailOf.mockImplementation(async (id) =>
      GameserverDetail.createFrom({ ...summaries.find((s) => s.id === id), capabilities }),
    );
    render(<Harness />);
    await settle();
    const cards = screen.getAllByTestId('server-card');
    expect(cards.map((card) => within(card).getByRole('heading').textContent)).toEqual([
      'Alpha',
      'Beta',
    ]);
    expect(within(cards[0]).getByText('VH')).toBeInTheDocument();
    expect(within(cards[1]).getByText('minecraft')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Online\s*1/ })).toBeInTheDocument();

    await userEvent.click(within(cards[1]).getByRole('button', { name: 'Server verwalten' }));
    await settle();
    expect(screen.getByRole('heading', { level: 2, name: 'Beta' })).toBeInTheDocument();
    expect(screen.getByText('overview of gs_b')).toBeInTheDocument();
    expect(
      screen.getByText('Status, Backups, Einstellungen und weitere Funktionen deines Servers.'),
    ).toBeInTheDocument();
  });

  it('switches back to the overview tab when another server is chosen', async () => {
    list.mockResolvedValue(summaries as never);
    detailOf.mockImplementation(async (id) =>
      GameserverDetail.createFrom({ ...summaries.find((s) => s.id === id), capabilities }),
    );
    render(<Harness initial="gs_a" />);
    await settle();
    await userEvent.click(screen.getByRole('tab', { name: 'Backups' }));
    expect(screen.getByText('backups of gs_a')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: /Beta/ }));
    await settle();
    expect(screen.getByRole('tab', { name: 'Übersicht' })).toHaveAttribute('aria-selected', 'true');
    expect(screen.getByText('overview of gs_b')).toBeInTheDocument();
  });

  it('ignores clicks on a tab whose capability the server lacks', async () => {
    list.mockResolvedValue(summaries as never);
    detailOf.mockResolvedValue(GameserverDetail.createFrom({ ...summaries[0] }));
    render(<Harness initial="gs_a" />);
    await settle();
    const backups = screen.getByRole('tab', { name: 'Backups' });
    expect(backups).toHaveAttribute('aria-disabled', 'true');
    await userEvent.click(backups);
    expect(screen.getByText('overview of gs_a')).toBeInTheDocument();
  });

  it('returns to the catalogue when the list no longer has the chosen server', async () => {
    list.mockResolvedValue([summaries[1]] as never);
    detailOf.mockResolvedValue(GameserverDetail.createFrom(summaries[0]));
    render(<Harness initial="gs_a" />);
    await settle();
    expect(screen.getByText('Deine Halvenkor Gameserver zentral verwalten.')).toBeInTheDocument();
    expect(screen.getAllByTestId('server-card')).toHaveLength(1);
  });

  it('shows a failed list in the error bar and loads again from it', async () => {
    list.mockRejectedValueOnce(new Error('gameserver list request: 503 unavailable'));
    render(<Harness initialServers={[]} />);
    await settle();
    const bar = screen.getByRole('alert');
    expect(bar).toHaveTextContent(
      'Die Serveraktion konnte gerade nicht abgeschlossen werden. Bitte versuche es erneut.',
    );
    expect(screen.getByText('Keine passenden Gameserver')).toBeInTheDocument();

    list.mockResolvedValue(summaries as never);
    await userEvent.click(within(bar).getByRole('button', { name: 'Erneut laden' }));
    await settle();
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getAllByTestId('server-card')).toHaveLength(2);
  });

  it('reads a failed detail again from the error bar', async () => {
    list.mockResolvedValue(summaries as never);
    detailOf.mockRejectedValueOnce(new Error('gameserver request: dial tcp: connection reset'));
    render(<Harness initial="gs_b" />);
    await settle();
    const bar = screen.getByRole('alert');
    expect(bar).toHaveTextContent(
      'Die Serveraktion konnte gerade nicht abgeschlossen werden. Bitte versuche es erneut.',
    );

    detailOf.mockImplementation(async (id) =>
      GameserverDetail.createFrom({ ...summaries.find((s) => s.id === id), capabilities }),
    );
    await userEvent.click(within(bar).getByRole('button', { name: 'Erneut laden' }));
    await settle();
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByRole('heading', { level: 2, name: 'Beta' })).toBeInTheDocument();
    expect(detailOf).toHaveBeenLastCalledWith('gs_b');
  });

  it('shows placeholders while the first list loads', async () => {
    list.mockReturnValue(new Promise(() => undefined));
    render(<Harness initialServers={[]} />);
    expect(screen.getByLabelText('Server werden geladen')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Aktualisieren' })).toBeDisabled();
  });
});
