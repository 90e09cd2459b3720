import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  GameserverConnection,
  GameserverDetail,
  GameserverMetricHistory,
  GameserverMetricsSnapshot,
  GameserverSummary,
} from '../../../bridge/generated/records';
import * as ServerService from '../../../bridge/generated/ServerService';
import { OverviewTab } from './OverviewTab';

vi.mock('../../../bridge/generated/ServerService', () => ({
  Metrics: vi.fn(),
  MetricsHistory: vi.fn(),
  Connection: vi.fn(),
  RefreshMetrics: vi.fn(),
  Start: vi.fn(),
  Stop: vi.fn(),
  Restart: vi.fn(),
  Update: vi.fn(),
  Reinstall: vi.fn(),
  RefreshStatus: vi.fn(),
}));
vi.mock('uplot', () => ({ default: vi.fn() }));

const service = vi.mocked(ServerService);

const allCapabilities = {
  lifecycle: { start: true, stop: true, status: true, restart: true },
  backups: { list: true },
  settings: { read: true },
  console: { read: false },
  files: { read: true },
};

function detailWith(fields: Record<string, unknown> = {}) {
  return GameserverDetail.createFrom({
    id: 'gs_1',
    name: 'Alpha',
    game_type: 'valheim',
    observed_state: 'stopped',
    updated_at: '2026-12-13T10:00:00Z',
    capabilities: allCapabilities,
    ...fields,
  });
}

const online = { online: true, observed_state: 'running' };

async function settle() {
  await act(async () => undefined);
}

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

async function renderOverview(detail = detailWith()) {
  const onChanged = vi.fn();
  const view = render(<OverviewTab detail={detail} serverName="Alpha" onChanged={onChanged} />);
  await settle();
  return { ...view, onChanged };
}

const button = (name: string | RegExp) => screen.getByRole('button', { name });

const items = (list: string) =>
  within(screen.getByRole('list', { name: list }))
    .getAllByRole('listitem')
    .map((item) => item.textContent);

beforeEach(() => {
  vi.useFakeTimers();
  service.Metrics.mockResolvedValue(GameserverMetricsSnapshot.createFrom({}));
  service.MetricsHistory.mockResolvedValue(GameserverMetricHistory.createFrom({}));
  service.Connection.mockResolvedValue(GameserverConnection.createFrom({ join_supported: true }));
  service.RefreshMetrics.mockResolvedValue(true);
  for (const action of [
    'Start',
    'Stop',
    'Restart',
    'Update',
    'Reinstall',
    'RefreshStatus',
  ] as const)
    service[action].mockResolvedValue(GameserverSummary.createFrom({}));
});

afterEach(() => {
  vi.useRealTimers();
});

describe('OverviewTab live data', () => {
  it('loads live data, history and connection for the server, silently', async () => {
    service.Metrics.mockRejectedValue(new Error('gameserver metrics request: 503'));
    await renderOverview();
    expect(service.Metrics).toHaveBeenCalledWith('gs_1');
    expect(service.MetricsHistory).toHaveBeenCalledWith('gs_1', 60);
    expect(service.Connection).toHaveBeenCalledWith('gs_1');
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
    expect(
      screen.getByText('Noch keine historischen Messwerte im gewählten Fenster.'),
    ).toBeVisible();
    expect(screen.getByText('Noch keine aktuellen Serverdaten verfügbar.')).toBeVisible();
  });

  it('shows the detail figures until a snapshot replaces them', async () => {
    service.Metrics.mockReturnValue(new Promise(() => undefined));
    await renderOverview(
      detailWith({
        runtime_metrics: { players_current: 3, players_max: 10, cpu_percent: 12.34 },
        last_observed_at: '2026-12-13T09:00:00Z',
      }),
    );
    expect(screen.getByText('Spieler').nextElementSibling).toHaveTextContent('3 / 10');
    expect(screen.getByText('Prozessor').nextElementSibling).toHaveTextContent('12.3 %');
    expect(screen.getByText('Speicher').nextElementSibling).toHaveTextContent('—');
    expect(screen.getByText(/^Zuletzt aktualisiert: /)).toBeVisible();
  });

  it('refreshes on request: asks for a sample, waits, loads it and says so', async () => {
    await renderOverview();
    service.Metrics.mockClear();
    service.Metrics.mockResolvedValue(
      GameserverMetricsSnapshot.createFrom({
        metrics: { players_current: 4, uptime_seconds: 3700, memory_bytes: 1073741824 },
        storage: {
          customer_percent: 41.25,
          customer_used_bytes: 2048,
          customer_quota_bytes: 4096,
          server_bytes: 1024,
        },
        maintenance: { update_ready: true, reinstall_ready: false, backup_ready: true },
        sampled_at: '2026-12-13T10:05:00Z',
      }),
    );
    await click(button('Live-Daten aktualisieren'));

    expect(service.RefreshMetrics).toHaveBeenCalledWith('gs_1');
    expect(service.Metrics).not.toHaveBeenCalled();
    expect(button('Live-Daten aktualisieren')).toBeDisabled();
    expect(button('Status prüfen')).toBeDisabled();

    await advance(700);
    expect(service.Metrics).toHaveBeenCalledWith('gs_1');
    expect(screen.getByRole('status')).toHaveTextContent('Neue Live-Daten werden geladen.');
    expect(button('Live-Daten aktualisieren')).toBeEnabled();
    expect(screen.getByText('Spieler').nextElementSibling).toHaveTextContent(/^4$/);
    expect(screen.getByText('Laufzeit').nextElementSibling).toHaveTextContent('1 Std 1 Min');
    expect(screen.getByText('Arbeitsspeicher').nextElementSibling).toHaveTextContent('1.0 GB');
    expect(screen.getByText('Speicher').nextElementSibling).toHaveTextContent(
      '41.3 %2.0 KB / 4.0 KB',
    );
    expect(items('Speicheraufteilung')).toEqual([
      'Server 1.0 KB',
      'Config 0 B',
      'Logs 0 B',
      'Backups 0 B',
      'Temp 0 B',
    ]);
    expect(items('Wartungsbereitschaft')).toEqual([
      'Update: bereit',
      'Reinstall: nicht bereit',
      'Backup: bereit',
    ]);
    expect(screen.getByText(/^Stand der Serverdaten: /)).toBeVisible();
  });

  it('polls every 20 s while online and stops when the view goes away', async () => {
    const { unmount } = await renderOverview(detailWith(online));
    expect(service.Metrics).toHaveBeenCalledTimes(1);
    await advance(20000);
    expect(service.Metrics).toHaveBeenCalledTimes(2);
    unmount();
    await advance(60000);
    expect(service.Metrics).toHaveBeenCalledTimes(2);
  });

  it('does not poll a stopped server', async () => {
    await renderOverview();
    await advance(60000);
    expect(service.Metrics).toHaveBeenCalledTimes(1);
  });

  it('starts over when the detail record changes', async () => {
    const { rerender, onChanged } = await renderOverview();
    service.Metrics.mockReturnValue(new Promise(() => undefined));
    rerender(
      <OverviewTab
        detail={detailWith({
          updated_at: '2026-12-13T10:01:00Z',
          runtime_metrics: { cpu_percent: 50 },
        })}
        serverName="Alpha"
        onChanged={onChanged}
      />,
    );
    await settle();
    expect(service.MetricsHistory).toHaveBeenCalledTimes(2);
    expect(service.Connection).toHaveBeenCalledTimes(2);
    expect(screen.getByText('Prozessor').nextElementSibling).toHaveTextContent('50.0 %');
  });
});

describe('OverviewTab actions', () => {
  it.each([
    ['Server starten', 'Start', 'Der Server wird gestartet.', detailWith()],
    ['Server stoppen', 'Stop', 'Der Server wird gestoppt.', detailWith(online)],
    ['Server neustarten', 'Restart', 'Der Server wird neu gestartet.', detailWith(online)],
    ['Server aktualisieren', 'Update', 'Das Server-Update wurde gestartet.', detailWith()],
    ['Status prüfen', 'RefreshStatus', 'Der Serverstatus wird aktualisiert.', detailWith()],
  ] as const)('%s calls %s, reports and reloads twice', async (name, call, message, detail) => {
    const { onChanged } = await renderOverview(detail);
    await click(button(name));

    expect(service[call]).toHaveBeenCalledWith('gs_1');
    expect(screen.getByRole('status')).toHaveTextContent(message);
    expect(onChanged).toHaveBeenCalledTimes(1);
    await advance(1800);
    expect(onChanged).toHaveBeenCalledTimes(2);
  });

  it('shows the busy label with a spinner and locks every button while running', async () => {
    let finish: () => void = () => undefined;
    service.Start.mockReturnValue(
      new Promise((resolve) => {
        finish = () => resolve(GameserverSummary.createFrom({}));
      }),
    );
    const { container } = await renderOverview();
    await click(button('Server starten'));

    const busy = button('Server startet …');
    expect(busy).toBeDisabled();
    expect(busy.querySelector('.spinner')).not.toBeNull();
    for (const name of ['Live-Daten aktualisieren', 'Status prüfen', 'Neu installieren'])
      expect(button(name)).toBeDisabled();

    await act(async () => finish());
    expect(button('Server starten')).toBeEnabled();
    expect(container.querySelector('.spinner')).toBeNull();
  });

  it('reinstalls only after the confirmation', async () => {
    const { onChanged } = await renderOverview();
    await click(button('Neu installieren'));
    const dialog = screen.getByRole('alertdialog');
    expect(dialog).toHaveTextContent(
      'Gameserver wirklich neu installieren? Dabei wird die aktuelle Installation ersetzt. Der Server muss vorher gestoppt sein.',
    );
    await click(within(dialog).getByRole('button', { name: 'Neu installieren' }));

    expect(service.Reinstall).toHaveBeenCalledWith('gs_1');
    expect(screen.getByRole('status')).toHaveTextContent('Die Neuinstallation wurde gestartet.');
    expect(onChanged).toHaveBeenCalledTimes(1);
  });

  it('sends nothing when the reinstall is declined', async () => {
    const { onChanged } = await renderOverview();
    await click(button('Neu installieren'));
    await click(within(screen.getByRole('alertdialog')).getByRole('button', { name: 'Abbrechen' }));

    expect(screen.queryByRole('alertdialog')).not.toBeInTheDocument();
    expect(service.Reinstall).not.toHaveBeenCalled();
    await advance(1800);
    expect(onChanged).not.toHaveBeenCalled();
  });

  it.each([
    ['Server stoppen', 'Stop'],
    ['Live-Daten aktualisieren', 'RefreshMetrics'],
  ] as const)('a failing %s shows the mapped error and leaves no spinner', async (name, call) => {
    service[call].mockRejectedValue(new Error('gameserver action: SERVER_MUST_BE_STOPPED'));
    const { container, onChanged } = await renderOverview(detailWith(online));
    await click(button(name));
    await advance(700);

    expect(screen.getByRole('alert')).toHaveTextContent(
      'Der Gameserver muss für diese Aktion gestoppt sein.',
    );
    expect(screen.queryByRole('status')).not.toBeInTheDocument();
    expect(container.querySelector('.spinner')).toBeNull();
    expect(button(name)).toBeEnabled();
    expect(onChanged).not.toHaveBeenCalled();
  });
});

describe('OverviewTab buttons', () => {
  const stopTip = 'Stoppe den Gameserver, bevor du ihn aktualisierst.';

  it.each([
    ['stopped', detailWith(), ['Server starten', 'Status prüfen'], true],
    ['online', detailWith(online), ['Server stoppen', 'Server neustarten', 'Status prüfen'], false],
    [
      'online with only the start capability',
      detailWith({ ...online, capabilities: { lifecycle: { start: true } } }),
      [],
      false,
    ],
    ['stopped without capabilities', detailWith({ capabilities: {} }), [], true],
    ['failed', detailWith({ observed_state: 'failed' }), ['Status prüfen'], false],
    ['stopping', detailWith({ observed_state: 'stopping' }), ['Status prüfen'], false],
  ])('%s', async (_, detail, shown, maintenanceEnabled) => {
    await renderOverview(detail);
    for (const name of ['Server starten', 'Server stoppen', 'Server neustarten', 'Status prüfen']) {
      if (shown.includes(name)) expect(button(name)).toBeEnabled();
      else expect(screen.queryByRole('button', { name })).not.toBeInTheDocument();
    }
    const update = button('Server aktualisieren');
    const reinstall = button('Neu installieren');
    if (maintenanceEnabled) {
      expect(update).toBeEnabled();
      expect(update).not.toHaveAttribute('title');
      expect(reinstall).toBeEnabled();
    } else {
      expect(update).toBeDisabled();
      expect(update).toHaveAttribute('title', stopTip);
      expect(reinstall).toHaveAttribute(
        'title',
        'Stoppe den Gameserver, bevor du ihn neu installierst.',
      );
    }
  });

  it.each([
    ['online and joinable', detailWith(online), true, true, 'Beitreten'],
    [
      'online without direct join',
      detailWith(online),
      false,
      false,
      'Direktes Beitreten ist für diesen Server derzeit nicht verfügbar.',
    ],
    ['stopped', detailWith(), true, false, 'Der Gameserver ist nicht online.'],
  ])('join button when %s', async (_, detail, joinSupported, enabled, tooltip) => {
    service.Connection.mockResolvedValue(
      GameserverConnection.createFrom({ join_supported: joinSupported }),
    );
    await renderOverview(detail);
    const join = button('Beitreten');
    expect(join).toHaveAttribute('title', tooltip);
    if (enabled) expect(join).toBeEnabled();
    else expect(join).toBeDisabled();
  });

  it('marks the capabilities the server lacks', async () => {
    await renderOverview();
    const badges = within(screen.getByRole('list', { name: 'Funktionen' })).getAllByRole(
      'listitem',
    );
    expect(badges.map((badge) => [badge.textContent, badge.dataset.enabled])).toEqual([
      ['Live-Daten', 'true'],
      ['Beitreten', 'true'],
      ['Backups', 'true'],
      ['Einstellungen', 'true'],
      ['Konsole (nicht verfügbar)', 'false'],
      ['Dateien', 'true'],
    ]);
  });
});
