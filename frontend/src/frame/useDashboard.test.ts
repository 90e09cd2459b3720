import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import * as DashboardService from '../bridge/generated/DashboardService';
import { dashboardErrorText, useDashboard } from './useDashboard';

vi.mock('../bridge/generated/DashboardService', () => ({ Load: vi.fn() }));

const load = vi.mocked(DashboardService.Load);

const presence = { user_id: 'u1', status: 'away' };
const friends = [{ friendship_id: 'f1', user_id: 'u2' }];
const snapshot = {
  self_presence: presence,
  friends,
  generated_at: '2026-12-14T10:00:00Z',
} as never;

describe('useDashboard', () => {
  it('builds a dashboard from a snapshot that arrives before the first load', async () => {
    load.mockReturnValue(new Promise(() => undefined));
    const { result } = renderHook(() => useDashboard());
    act(() => result.current.applySnapshot(snapshot));
    expect(result.current.dashboard).toMatchObject({
      servers: [],
      games: [],
      announcements: [],
      friends,
      self_presence: presence,
      wallet: null,
      billing: null,
      loaded_at: '2026-12-14T10:00:00Z',
    });
    expect(result.current.loading).toBe(true);
  });

  it('replaces only friends and own presence of a loaded dashboard', async () => {
    const servers = [{ id: 's1', name: 'Alpha' }];
    load.mockResolvedValue({ servers, friends: [], self_presence: null, loaded_at: 'x' } as never);
    const { result } = renderHook(() => useDashboard());
    await act(async () => undefined);
    act(() => result.current.applySnapshot(snapshot));
    expect(result.current.dashboard).toMatchObject({
      servers,
      friends,
      self_presence: presence,
      loaded_at: 'x',
    });
  });

  it('keeps the dashboard object when a snapshot repeats friends and own presence', async () => {
    load.mockResolvedValue({
      servers: [],
      friends: [],
      self_presence: null,
      loaded_at: 'x',
    } as never);
    const { result } = renderHook(() => useDashboard());
    await act(async () => undefined);
    act(() => result.current.applySnapshot(snapshot));
    const applied = result.current.dashboard;

    act(() =>
      result.current.applySnapshot(
        structuredClone({ ...(snapshot as object), generated_at: 'later' }) as never,
      ),
    );
    expect(result.current.dashboard).toBe(applied);

    const away = [{ friendship_id: 'f1', user_id: 'u2', status: 'away' }];
    act(() => result.current.applySnapshot({ ...(snapshot as object), friends: away } as never));
    expect(result.current.dashboard?.friends).toEqual(away);
  });

  it('keeps the previous dashboard when a reload fails and clears the error on success', async () => {
    load.mockResolvedValueOnce({ servers: [], loaded_at: 'first' } as never);
    const { result } = renderHook(() => useDashboard());
    await act(async () => undefined);

    load.mockRejectedValueOnce(new Error('gameserver list request: boom'));
    await act(async () => result.current.reload());
    expect(result.current.error).toBe(dashboardErrorText);
    expect(result.current.loading).toBe(false);
    expect(result.current.dashboard).toMatchObject({ loaded_at: 'first' });

    load.mockResolvedValueOnce({ servers: [], loaded_at: 'second' } as never);
    await act(async () => result.current.reload());
    expect(result.current.error).toBe('');
    expect(result.current.dashboard).toMatchObject({ loaded_at: 'second' });
  });

  it("takes a fresh server list's state and keeps the dashboard's own extras", async () => {
    const game = { name: 'Valheim' };
    const metrics = { players_current: 3 };
    load.mockResolvedValue({
      servers: [
        {
          id: 's1',
          name: 'Alpha',
          observed_state: 'stopped',
          online: false,
          game,
          runtime_metrics: metrics,
        },
        { id: 's2', name: 'Beta', observed_state: 'running', online: true },
      ],
      loaded_at: 'x',
    } as never);
    const { result } = renderHook(() => useDashboard());
    await act(async () => undefined);

    act(() =>
      result.current.mergeServers([
        { id: 's1', name: 'Alpha', observed_state: 'running', online: true },
        { id: 's3', name: 'Neu', observed_state: 'stopped', online: false },
      ] as never),
    );
    expect(result.current.dashboard?.servers).toMatchObject([
      { id: 's1', observed_state: 'running', online: true, game, runtime_metrics: metrics },
      { id: 's2', observed_state: 'running', online: true },
    ]);
  });
});
