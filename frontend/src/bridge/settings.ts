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

export interface ReadSettings {
  settings: ClientSettings;
  /** False when the settings file could not be read and the fallback stands in. */
  readable: boolean;
}

/** The stored settings, and whether they came from the settings file. */
export async function readClientSettings(): Promise<ReadSettings> {
  try {
    return { settings: await SettingsService.Load(), readable: true };
  } catch {
    return { settings: storedSettings(), readable: false };
  }
}

export async function loadClientSettings(): Promise<ClientSettings> {
  return (await readClientSettings()).settings;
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
