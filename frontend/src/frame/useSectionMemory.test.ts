import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { loadClientSettings, readClientSettings, saveClientSettings } from '../bridge/settings';
import { useSectionMemory } from './useSectionMemory';

vi.mock('../bridge/settings', () => ({
  loadClientSettings: vi.fn(),
  readClientSettings: vi.fn(),
  saveClientSettings: vi.fn(),
}));

const load = vi.mocked(loadClientSettings);
const read = vi.mocked(readClientSettings);
const save = vi.mocked(saveClientSettings);

function settings(fields: Record<string, unknown>) {
  return { schemaVersion: 4, closeToTray: true, reducedMotion: false, ...fields } as never;
}

beforeEach(() => {
  read.mockImplementation(async () => ({ settings: await load(), readable: true }));
  save.mockResolvedValue();
  delete document.documentElement.dataset.reducedMotion;
});

describe('useSectionMemory', () => {
  it('restores a stored section and the reduced-motion attribute without saving', async () => {
    load.mockResolvedValue(settings({ lastSection: 'voice', reducedMotion: true }));
    const { result } = renderHook(() => useSectionMemory());
    await act(async () => undefined);
    expect(result.current[0]).toBe('voice');
    expect(document.documentElement.dataset.reducedMotion).toBe('true');
    expect(save).not.toHaveBeenCalled();
  });

  it('ignores a stored value that is not a section', async () => {
    load.mockResolvedValue(settings({ lastSection: 'wallet' }));
    const { result } = renderHook(() => useSectionMemory());
    await act(async () => undefined);
    expect(result.current[0]).toBe('home');
    expect(document.documentElement.dataset.reducedMotion).toBe('false');
  });

  it('does not save a change made before the settings were read', async () => {
    let finish: (value: never) => void = () => undefined;
    load.mockReturnValueOnce(new Promise((resolve) => (finish = resolve)));
    const { result } = renderHook(() => useSectionMemory());

    act(() => result.current[1]('servers'));
    expect(result.current[0]).toBe('servers');
    await act(async () => finish(settings({ lastSection: 'community' })));
    expect(result.current[0]).toBe('community');
    expect(save).not.toHaveBeenCalled();
  });

  it('saves every later change into freshly read settings, in order', async () => {
    load
      .mockResolvedValueOnce(settings({ lastSection: 'home' }))
      .mockImplementation(async () => settings({ lastSection: 'home', closeToTray: false }));
    const { result } = renderHook(() => useSectionMemory());
    await act(async () => undefined);

    await act(async () => {
      result.current[1]('rent');
      result.current[1]('downloads');
    });
    expect(result.current[0]).toBe('downloads');
    expect(save.mock.calls.map(([saved]) => saved.lastSection)).toEqual(['rent', 'downloads']);
    expect(save).toHaveBeenLastCalledWith(
      expect.objectContaining({ closeToTray: false, lastSection: 'downloads' }),
    );
  });

  it('leaves an unreadable settings file alone', async () => {
    load.mockResolvedValue(settings({ lastSection: 'home' }));
    read.mockImplementation(async () => ({ settings: settings({}), readable: false }));
    const { result } = renderHook(() => useSectionMemory());
    await act(async () => undefined);

    await act(async () => result.current[1]('servers'));
    expect(result.current[0]).toBe('servers');
    expect(save).not.toHaveBeenCalled();
  });
});
