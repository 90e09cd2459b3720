import type { ClientSettings } from '../../bridge/generated/records';
import { defaultClientSettings } from '../../bridge/settings';

export type PreferenceKey =
  | 'closeToTray'
  | 'startMinimised'
  | 'reducedMotion'
  | 'desktopNotifications'
  | 'notifyBackend'
  | 'notifyFriendRequests'
  | 'notifyFriendOnline'
  | 'notifyFriendGame'
  | 'notifyDirectMessages';

export interface Preference {
  key: PreferenceKey;
  title: string;
  explanation: string;
  /** Follows the desktop-notification master switch. */
  notification: boolean;
}

export const generalPreferences: readonly Preference[] = [
  {
    key: 'closeToTray',
    title: 'Beim Schließen im Infobereich weiterlaufen',
    explanation: 'Tavonix bleibt im Hintergrund aktiv und kann weiter Nachrichten empfangen.',
    notification: false,
  },
  {
    key: 'startMinimised',
    title: 'Beim Start minimiert',
    explanation: 'Tavonix startet im Hintergrund, ohne sofort das große Fenster zu öffnen.',
    notification: false,
  },
  {
    key: 'reducedMotion',
    title: 'Reduzierte Animationen',
    explanation: 'Reduziert Bewegungen und Animationen in der Oberfläche.',
    notification: false,
  },
];

export const notificationPreferences: readonly Preference[] = [
  {
    key: 'desktopNotifications',
    title: 'Desktop-Meldungen',
    explanation:
      'Zeigt Meldungen deines Betriebssystems, auch wenn Tavonix nur im Hintergrund läuft.',
    notification: false,
  },
  {
    key: 'notifyBackend',
    title: 'Halvenkor Benachrichtigungen',
    explanation: 'Zeigt wichtige Meldungen aus deinem Halvenkor-Konto auch auf dem Desktop.',
    notification: true,
  },
  {
    key: 'notifyFriendRequests',
    title: 'Freundschaftsanfragen',
    explanation: 'Meldet neu eingehende und erfolgreich versendete Anfragen.',
    notification: true,
  },
  {
    key: 'notifyFriendOnline',
    title: 'Freund geht online',
    explanation: 'Meldet dir, wenn ein Freund sichtbar online geht.',
    notification: true,
  },
  {
    key: 'notifyFriendGame',
    title: 'Freund startet ein Spiel',
    explanation: 'Meldet dir, wenn ein Freund ein Spiel startet oder wechselt.',
    notification: true,
  },
  {
    key: 'notifyDirectMessages',
    title: 'Direktnachrichten',
    explanation: 'Meldet neue Nachrichten auch dann, wenn Tavonix nur im Hintergrund läuft.',
    notification: true,
  },
];

const defaults = defaultClientSettings();

/**
 * Whether a switch shows "on": a key that is on by default stays on unless it
 * is false, a key that is off by default is on only when it is true.
 */
export function preferenceOn(settings: ClientSettings, key: PreferenceKey): boolean {
  const value: unknown = settings[key];
  return defaults[key] ? value !== false : value === true;
}

/** The notification switches cannot be changed while desktop notifications are off. */
export function preferenceDisabled(settings: ClientSettings, preference: Preference): boolean {
  return preference.notification && settings.desktopNotifications === false;
}
