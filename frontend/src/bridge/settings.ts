import { ClientSettings } from './generated/records';
import * as SettingsService from './generated/SettingsService';

// Where a preview without the native side keeps its settings: read only when
// Load fails, written only when Save fails.
const fallbackKey = 'tavonix.settings.preview';

const defaults = {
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
  mainWindow: { x: 0, y: 0, width: 1536, height: 1024, maximised: false },
};

export function defaultClientSettings(): ClientSettings {
  return ClientSettings.createFrom(defaults);
}

function storedSettings(): ClientSettings {
  try {
    const text = localStorage.getItem(fallbackKey);
    const stored: unknown = text === null ? null : JSON.parse(text);
    if (stored !== null && typeof stored === 'object' && !Array.isArray(stored)) {
      return ClientSettings.createFrom({ ...defaults, ...stored });
    }
  } catch {
    // Unparsable text counts as nothing stored.
  }
  return defaultClientSettings();
}

export async function loadClientSettings(): Promise<ClientSettings> {
  try {
    return await SettingsService.Load();
  } catch {
    return storedSettings();
  }
}

// Never fails: settings are a convenience, not something to stop the UI for.
export async function saveClientSettings(settings: ClientSettings): Promise<void> {
  try {
    await SettingsService.Save(settings);
  } catch {
    try {
      localStorage.setItem(fallbackKey, JSON.stringify(settings));
    } catch {
      // Nowhere left to keep them.
    }
  }
}
