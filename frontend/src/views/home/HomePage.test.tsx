import { act, cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { AccountProfile, DashboardData } from '../../bridge/generated/records';
import type { FrameActions } from '../../frame/frameActions';
import type { Dashboard } from '../../frame/useDashboard';
import HomePage from './HomePage';
import { tradeFairAddress } from './homeData';

vi.mock('../../components/joinServer', () => ({ joinServer: vi.fn() }));

const profile = AccountProfile.createFrom({ email: 'lena@example.org', display_name: ' Lena ' });

const server = (id: string, fields: Record<string, unknown> = {}) => ({
  id,
  name: `Server ${id}`,
  game_type: 'minecraft',
  observed_state: 'stopped',
  ...fields,
});

const dashboard = DashboardData.createFrom({
  servers: [
    server('a', {
      online: true,
      connection: { join_supported: true },
      runtime_metrics: { players_current: 3, players_max: 10 },
      game: { name: 'Minecraft', short_name: 'MC' },
      region: { label: 'Frankfurt' },
    }),
    server('b', {
      online: true,
      connection: { join_supported: false },
      runtime_metrics: { players_current: 2 },
    }),
    server('c'),
    server('d', { observed_state: 'starting' }),
    server('e'),
    server('f'),
    server('g'),
  ],
  friends: [
    { user_id: 'u1', display_name: 'Mira', presence: { status: 'online' } },
    {
      user_id: 'u2',
      username: 'tom',
      presence: {
        status: 'invisible',
        activity: { type: 'game', game_name: 'Valheim', server_name: 'Nordwind' },
      },
    },
    { user_id: 'u3', display_name: 'Offline', presence: { status: 'offline' } },
  ],
  announcements: [
    {
      id: 'n1',
      title: 'Wartung',
      category: 'wartung',
      summary: null,
      published_at: '2026-12-13T08:00:00Z',
    },
  ],
  games: [
    { game_id: 'mc', name: 'Minecraft', short_name: 'MC', active: true },
    { game_id: 'old', name: 'Alt', active: false },
  ],
  wallet: { balance_cents: 2500, currency: 'eur' },
});

function actions(overrides: Partial<FrameActions> = {}): FrameActions {
  return {
    setSection: vi.fn(),
    openServer: vi.fn(),
    rent: vi.fn(),
    openHelp: vi.fn(),
    openAbout: vi.fn(),
    openWallet: vi.fn(),
    openTradeFair: vi.fn().mockResolvedValue(undefined),
    logout: vi.fn(),
    ...overrides,
  };
}

function board(fields: Partial<Dashboard> = {}): Dashboard {
  return {
    dashboard,
    loading: false,
    error: '',
    reload: vi.fn(),
    applySnapshot: vi.fn(),
    replaceFriends: vi.fn(),
    mergeServers: vi.fn(),
    ...fields,
  };
}

function renderHome(boardFields: Partial<Dashboard> = {}, frame = actions()) {
  const selectServer = vi.fn();
  const shown = board(boardFields);
  render(<HomePage profile={profile} board={shown} actions={frame} selectServer={selectServer} />);
  return { frame, selectServer, shown, user: userEvent.setup() };
}

const shelf = (name: string) => screen.getByRole('region', { name });

describe('home', () => {
  it('greets the user and counts servers, friends and wallet', () => {
    renderHome();
    expect(screen.getByRole('heading', { level: 1, name: 'Übersicht' })).toBeInTheDocument();
    expect(screen.getByText('Willkommen zurück, Lena.')).toBeInTheDocument();
    expect(screen.getByTestId('home-stat-servers')).toHaveTextContent('2');
    expect(screen.getByTestId('home-stat-friends')).toHaveTextContent('1');
    expect(screen.getByText('25,00 €')).toBeInTheDocument();
  });

  it('shows four server cards with their state and the right action', async () => {
    const { frame, user } = renderHome();
    const cards = screen.getAllByTestId('home-server-card');
    expect(cards).toHaveLength(4);
    const [a, b, , d] = cards;
    expect(a).toHaveTextContent('Online');
    expect(a).toHaveTextContent('MC');
    expect(a).toHaveTextContent('Frankfurt');
    expect(a).toHaveTextContent('3 / 10 Spieler');
    expect(within(a).getByRole('button', { name: 'Beitreten' })).toBeEnabled();
    expect(b).toHaveTextContent('2 Spieler');
    expect(within(b).queryByRole('button', { name: 'Beitreten' })).toBeNull();
    expect(d).toHaveTextContent('Startet');
    expect(d).toHaveTextContent('Region nicht hinterlegt');
    expect(d).toHaveTextContent('Spielerstatus nicht verfügbar');

    await user.click(within(b).getByRole('button', { name: 'Verwalten' }));
    await user.click(within(d).getByRole('button', { name: 'Serverübersicht öffnen' }));
    expect(frame.openServer).toHaveBeenNthCalledWith(1, 'b');
    expect(frame.openServer).toHaveBeenNthCalledWith(2, 'd');
  });

  it('lists active friends, news and the active games', () => {
    renderHome();
    const friends = within(shelf('Freunde aktiv')).getAllByTestId('home-friend');
    expect(friends.map((card) => card.textContent)).toEqual([
      'MMiraONLINEIn Tavonix verfügbar',
      'TtomSPIELTValheim · Nordwind',
    ]);
    const news = within(shelf('Was ist neu?')).getByTestId('home-news');
    expect(news).toHaveTextContent('WARTUNG');
    expect(news).toHaveTextContent('Aktuelle Information von Halvenkor.');
    expect(within(shelf('Gameserver mieten')).getAllByRole('listitem')).toHaveLength(1);
  });

  it('leads to the other areas', async () => {
    const { frame, selectServer, user } = renderHome();
    const quick = screen.getByRole('group', { name: 'Schnellzugriff' });
    await user.click(within(quick).getByRole('button', { name: /Meine Gameserver/ }));
    expect(selectServer).toHaveBeenCalledWith(null);
    expect(frame.setSection).toHaveBeenLastCalledWith('servers');
    await user.click(within(quick).getByRole('button', { name: /Vorgänge/ }));
    expect(frame.setSection).toHaveBeenLastCalledWith('downloads');
    await user.click(within(quick).getByRole('button', { name: /Hilfe/ }));
    expect(frame.openHelp).toHaveBeenCalled();
    await user.click(
      within(shelf('Freunde aktiv')).getByRole('button', { name: /Freunde & Chat/ }),
    );
    expect(frame.setSection).toHaveBeenLastCalledWith('friends');
    await user.click(screen.getByRole('button', { name: /Gameserver auswählen/ }));
    expect(frame.rent).toHaveBeenCalled();
  });

  it('shows placeholders while loading and the empty shelves after', () => {
    const { frame } = renderHome({ loading: true, dashboard: null });
    expect(screen.queryAllByTestId('home-server-card')).toHaveLength(0);
    expect(document.querySelectorAll('.shelf-placeholder')).toHaveLength(8);
    expect(screen.getByText('Gerade ist niemand sichtbar aktiv')).toBeInTheDocument();
    expect(
      screen.getByText('Verfügbare Spiele werden automatisch von Halvenkor geladen.'),
    ).toBeInTheDocument();
    expect(screen.getByTestId('home-stat-servers')).toHaveTextContent('0');

    cleanup();
    renderHome({ dashboard: DashboardData.createFrom({}) }, frame);
    expect(screen.getByText('Keine aktuellen Meldungen')).toBeInTheDocument();
    expect(screen.getByText('Noch kein Gameserver')).toBeInTheDocument();
    act(() => screen.getByRole('button', { name: 'Gameserver mieten' }).click());
    expect(frame.rent).toHaveBeenCalled();
  });

  it('offers to reload after a failed dashboard load', async () => {
    const { shown, user } = renderHome({
      error: 'Einige Informationen konnten gerade nicht geladen werden. Bitte versuche es erneut.',
    });
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Einige Informationen konnten gerade nicht geladen werden.',
    );
    await user.click(screen.getByRole('button', { name: 'Erneut laden' }));
    expect(shown.reload).toHaveBeenCalled();
  });

  it('opens the trade-fair page and says so when the browser does not open', async () => {
    let fail: (error: Error) => void = () => undefined;
    const openTradeFair = vi.fn(() => new Promise<void>((_, reject) => (fail = reject)));
    const { user } = renderHome({}, actions({ openTradeFair }));
    const region = screen.getByRole('region', { name: 'gamescom 2027' });
    const banner = within(region).getByRole('button', {
      name: new RegExp(`gamescom 2027.*${tradeFairAddress}`),
    });
    expect(banner).toHaveTextContent(`${tradeFairAddress} ↗`);

    await user.click(banner);
    expect(banner).toHaveTextContent('Wird geöffnet …');
    await user.click(banner);
    expect(openTradeFair).toHaveBeenCalledTimes(1);
    await act(async () => fail(new Error('SYSTEM_OPEN_FAILED')));
    expect(within(region).getByRole('alert')).toHaveTextContent(
      'Die gamescom-Webseite konnte nicht im Systembrowser geöffnet werden.',
    );

    openTradeFair.mockResolvedValueOnce(undefined);
    await user.click(banner);
    expect(within(region).queryByRole('alert')).toBeNull();
  });
});
