import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as DashboardService from '../../bridge/generated/DashboardService';
import {
  Announcement,
  PlatformStatus,
  PlatformStatusHistory,
} from '../../bridge/generated/records';
import CommunityPage from './CommunityPage';

vi.mock('../../bridge/generated/DashboardService', () => ({
  PlatformStatus: vi.fn(),
  PlatformStatusHistory: vi.fn(),
  Announcements: vi.fn(),
}));
// The reviews have their own tests.
vi.mock('./ReviewsSection', () => ({ ReviewsSection: () => <p>reviews</p> }));

const service = vi.mocked(DashboardService);

const status = (overall: string) =>
  PlatformStatus.createFrom({
    overall,
    message: overall === 'operational' ? 'Alle Systeme laufen normal.' : '',
    updated_at: '2026-12-13T10:00:00Z',
    components: [
      { code: 'api', name: 'Kunden-API', status: 'operational', message: 'Normal' },
      { code: 'nbg', name: 'Spielserver Nürnberg', status: 'degraded', message: '' },
    ],
  });

const history = PlatformStatusHistory.createFrom({
  count: 1,
  baseline: [{ code: 'api', status: 'operational', recorded_at: '2026-12-12T10:00:00Z' }],
  history: [
    {
      code: 'nbg',
      status: 'degraded',
      message: 'Paketverluste',
      recorded_at: '2026-12-13T09:00:00Z',
    },
  ],
});

const announcement = (id: string, fields: Record<string, unknown> = {}) =>
  Announcement.createFrom({
    id,
    title: `Meldung ${id}`,
    created_at: '2026-12-10T08:00:00Z',
    ...fields,
  });

async function settle() {
  await act(async () => undefined);
}

async function renderPage(initial: Announcement[] = []) {
  render(<CommunityPage announcements={initial} />);
  await settle();
}

const hero = () => screen.getByTestId('status-hero');

beforeEach(() => {
  vi.useFakeTimers();
  service.PlatformStatus.mockResolvedValue(status('operational'));
  service.PlatformStatusHistory.mockResolvedValue(history);
  service.Announcements.mockResolvedValue([
    announcement('a', {
      summary: 'Wartung heute Nacht',
      category: 'Wartung',
      priority: 'high',
      status: 'scheduled',
      body: 'Ganzer Text',
      starts_at: '2026-12-14T01:00:00Z',
    }),
    announcement('b', { summary: 'Valheim ist da' }),
  ]);
});

afterEach(() => {
  vi.useRealTimers();
});

describe('community page', () => {
  it('loads status, history and news together', async () => {
    await renderPage([announcement('dash')]);
    expect(service.PlatformStatusHistory).toHaveBeenCalledWith(24);
    expect(hero()).toHaveAttribute('data-tone', 'online');
    expect(hero()).toHaveTextContent('Alles läuft');
    expect(hero()).toHaveTextContent('1Dienste mit Hinweis');
    expect(screen.getAllByTestId('status-service')[1]).toHaveTextContent('degraded');
    const [api, nbg] = screen.getAllByTestId('status-track');
    expect(api).toHaveTextContent('0 Änderungen');
    expect(within(nbg).getAllByRole('img')).toHaveLength(1);
    expect(within(nbg).getByRole('img').getAttribute('aria-label')).toMatch(
      /Eingeschränkt · Paketverluste$/,
    );
    expect(screen.getByText('1 Statusänderungen')).toBeInTheDocument();
    expect(screen.getByText('2 von 2 Einträgen')).toBeInTheDocument();
  });

  it('shows the dashboard’s news and a loading hero until the load answers', async () => {
    service.PlatformStatus.mockReturnValue(new Promise(() => undefined));
    await renderPage([announcement('dash')]);
    expect(hero()).toHaveTextContent('Status wird geladen …');
    expect(hero()).toHaveTextContent('Noch kein Statuszeitpunkt');
    expect(screen.getByText('Noch kein Statusverlauf geladen')).toBeInTheDocument();
    expect(screen.getAllByTestId('news-card')).toHaveLength(1);
  });

  it('keeps what it showed when a reload fails and clears the error on success', async () => {
    await renderPage();
    service.Announcements.mockRejectedValueOnce(new Error('announcements: 500'));
    service.PlatformStatus.mockResolvedValueOnce(status('outage'));
    act(() => screen.getByRole('button', { name: 'Status aktualisieren' }).click());
    await settle();
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Einige Community-Informationen konnten gerade nicht geladen werden.',
    );
    expect(hero()).toHaveTextContent('Alles läuft');
    expect(screen.getAllByTestId('news-card')).toHaveLength(2);

    act(() => screen.getByRole('button', { name: 'Erneut laden' }).click());
    await settle();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('reads the status again every 30 seconds, ignoring failures, until left', async () => {
    const view = render(<CommunityPage announcements={[]} />);
    await settle();
    service.PlatformStatus.mockRejectedValueOnce(new Error('down'));
    await act(async () => vi.advanceTimersByTime(30_000));
    expect(hero()).toHaveTextContent('Alles läuft');
    service.PlatformStatus.mockResolvedValueOnce(status('maintenance'));
    await act(async () => vi.advanceTimersByTime(30_000));
    expect(hero()).toHaveTextContent('Wartung');
    expect(hero()).toHaveAttribute('data-tone', 'pending');
    expect(service.PlatformStatusHistory).toHaveBeenCalledTimes(1);

    view.unmount();
    await act(async () => vi.advanceTimersByTime(60_000));
    expect(service.PlatformStatus).toHaveBeenCalledTimes(3);
  });

  it('searches the news and opens one in full', async () => {
    await renderPage();
    const search = screen.getByRole('searchbox', { name: 'Neuigkeiten durchsuchen' });
    fireEvent.change(search, { target: { value: 'WARTUNG' } });
    expect(screen.getByText('1 von 2 Einträgen')).toBeInTheDocument();
    const [card] = screen.getAllByTestId('news-card');
    expect(card).toHaveTextContent('WARTUNG ·');
    expect(card).toHaveTextContent('HochGeplantÖffnen');

    act(() => card.click());
    const dialog = screen.getByRole('dialog', { name: 'Meldung a' });
    expect(dialog).toHaveTextContent('Ganzer Text');
    expect(dialog).toHaveTextContent('Wichtigkeit: Hoch');
    expect(dialog).toHaveTextContent('Status: Geplant');
    expect(dialog).toHaveTextContent('Start:');
    expect(dialog).not.toHaveTextContent('Ende:');
    act(() => within(dialog).getByRole('button', { name: 'Schließen' }).click());
    expect(screen.queryByRole('dialog')).toBeNull();

    fireEvent.change(search, { target: { value: 'gibt es nicht' } });
    expect(screen.getByText('Keine passenden Meldungen')).toBeInTheDocument();
  });

  it('says so when there is no news at all', async () => {
    service.Announcements.mockResolvedValue([]);
    await renderPage();
    expect(screen.getByText('Keine aktuellen Meldungen')).toBeInTheDocument();
  });
});
