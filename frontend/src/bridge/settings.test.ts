import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ClientSettings } from './generated/records';
import * as SettingsService from './generated/SettingsService';
import { defaultClientSettings, loadClientSettings, saveClientSettings } from './settings';

vi.mock('./generated/SettingsService', () => ({ Load: vi.fn(), Save: vi.fn() }));

const load = vi.mocked(SettingsService.Load);
const save = vi.mocked(SettingsService.Save);

beforeEach(() => {
  load.mockReset();
  save.mockReset();
});

describe('defaultClientSettings', () => {
  it('holds the defaults of a first start', () => {
    expect({ ...defaultClientSettings() }).toEqual({
      schemaVersion: 4,
      closeToTray: true,
      startMinimised: false,
      lastSection: 'home',
      friendsRailCollapsed: false,
      reducedMotion: false,
      desktopNotifications: true,
      notifyBackend: true,
      notifyFriendRequests: true,
      notifyFriendOnline: true,
      notifyFriendGame: true,
      notifyDirectMessages: true,
      mainWindow: expect.objectContaining({
        x: 0,
        y: 0,
        width: 1536,
        height: 1024,
        maximised: false,
      }),
    });
  });
});

describe('loadClientSettings', () => {
  it('returns what the native side loaded and ignores the local copy', async () => {
    const loaded = ClientSettings.createFrom({ ...defaultClientSettings(), lastSection: 'shop' });
    load.mockResolvedValue(loaded);
    localStorage.setItem('tavonix.settings.preview', '{"lastSection": "voice"}');
    await expect(loadClientSettings()).resolves.toBe(loaded);
  });

  it.each([
    ['a stored object overlays the defaults', '{"reducedMotion": true}', { reducedMotion: true }],
    ['nothing stored gives the defaults', null, {}],
    ['unparsable text gives the defaults', '{"reducedMotion": tru', {}],
    ['a stored non-object gives the defaults', '[1, 2]', {}],
  ])('when Load fails, %s', async (_, stored, changed) => {
    load.mockRejectedValue(new Error('settings: read failed'));
    if (stored !== null) localStorage.setItem('tavonix.settings.preview', stored);
    const settings = await loadClientSettings();
    expect({ ...settings }).toEqual({ ...defaultClientSettings(), ...changed });
  });
});

describe('saveClientSettings', () => {
  it('saves through the native side and leaves local storage alone', async () => {
    save.mockResolvedValue();
    const settings = defaultClientSettings();
    await saveClientSettings(settings);
    expect(save).toHaveBeenCalledWith(settings);
    expect(localStorage.getItem('tavonix.settings.preview')).toBeNull();
  });

  it('keeps the whole object locally when Save fails and still resolves', async () => {
    save.mockRejectedValue(new Error('Binding call failed: no bridge'));
    const settings = ClientSettings.createFrom({
      ...defaultClientSettings(),
      lastSection: 'friends',
    });
    await expect(saveClientSettings(settings)).resolves.toBeUndefined();
    expect(JSON.parse(localStorage.getItem('tavonix.settings.preview') ?? 'null')).toEqual(
      JSON.parse(JSON.stringify(settings)),
    );
    load.mockRejectedValue(new Error('no bridge'));
    expect((await loadClientSettings()).lastSection).toBe('friends');
  });
});
