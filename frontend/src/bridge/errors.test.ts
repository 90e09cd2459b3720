import { describe, expect, it } from 'vitest';
import {
  accountErrorText,
  friendActionErrorText,
  friendRequestErrorText,
  joinErrorText,
  loginErrorText,
  serverErrorText,
  trailingErrorFallbacks,
  trailingErrorText,
  updateCheckErrorText,
  updateInstallErrorText,
} from './errors';

const sessionInvalid = 'Deine Halvenkor-Sitzung ist nicht mehr gültig.';
const host = '127.0.0.1:47812';

describe('loginErrorText', () => {
  it.each([
    [
      new Error('SECURE_STORAGE_UNAVAILABLE: no secret service'),
      'Der sichere Speicher deines Betriebssystems ist nicht verfügbar. Bitte prüfe deine Systemeinstellungen und starte Tavonix erneut.',
    ],
    [
      new Error('login: request failed: SECURE_STORAGE_WRITE_FAILED'),
      'Der sichere Speicher deines Betriebssystems ist nicht verfügbar. Bitte prüfe deine Systemeinstellungen und starte Tavonix erneut.',
    ],
    [
      new Error('SSO_LOGIN_TIMEOUT'),
      'Die Anmeldung wurde nicht innerhalb von zwei Minuten abgeschlossen. Bitte starte sie erneut.',
    ],
    [
      new Error('SSO_STATE_MISMATCH'),
      'Die Anmeldung konnte aus Sicherheitsgründen nicht bestätigt werden. Bitte starte sie erneut.',
    ],
    [
      new Error('IDENTITY_PROFILE_MISMATCH'),
      'Dein Halvenkor-Konto konnte nicht eindeutig zugeordnet werden. Bitte melde dich erneut an.',
    ],
    [
      new Error('unknown bound method 1234'),
      'Tavonix konnte die Anmeldung intern nicht starten. Bitte starte die Anwendung neu und versuche es erneut.',
    ],
    [
      new Error('Binding call failed: Failed to fetch'),
      'Tavonix konnte die Anmeldung intern nicht starten. Bitte starte die Anwendung neu und versuche es erneut.',
    ],
    [
      new Error('sso token request: connection refused'),
      'Halvenkor ist momentan nicht erreichbar. Prüfe deine Netzwerkverbindung und versuche es erneut.',
    ],
    [
      'network unreachable',
      'Halvenkor ist momentan nicht erreichbar. Prüfe deine Netzwerkverbindung und versuche es erneut.',
    ],
    // Case-sensitive: a capitalised word is not the lower-case needle.
    [
      new Error('Network unreachable'),
      'Die Anmeldung konnte nicht abgeschlossen werden. Bitte versuche es erneut.',
    ],
    [
      new Error('secure_storage'),
      'Die Anmeldung konnte nicht abgeschlossen werden. Bitte versuche es erneut.',
    ],
    [undefined, 'Die Anmeldung konnte nicht abgeschlossen werden. Bitte versuche es erneut.'],
  ])('%s', (error, text) => {
    expect(loginErrorText(error)).toBe(text);
  });
});

describe('serverErrorText', () => {
  it.each([
    ['SERVER_MUST_BE_STOPPED', 'Der Gameserver muss für diese Aktion gestoppt sein.'],
    [
      'LIFECYCLE_CAPABILITY_UNAVAILABLE',
      'Diese Funktion ist für deinen Gameserver derzeit nicht verfügbar.',
    ],
    [
      'gameserver start: RATE_LIMITED: slow down',
      'Zu viele Aktionen in kurzer Zeit. Bitte kurz warten.',
    ],
    ['http 429', 'Zu viele Aktionen in kurzer Zeit. Bitte kurz warten.'],
    [
      'SETTINGS_VERSION_INVALID',
      'Der Serverstand wurde zwischenzeitlich geändert. Bitte neu laden.',
    ],
    [
      'settings: conflict: stale',
      'Der Serverstand wurde zwischenzeitlich geändert. Bitte neu laden.',
    ],
    ['gameserver detail: NOT_FOUND: gone', 'Die angeforderte Serverressource ist nicht verfügbar.'],
    ['status 404', 'Die angeforderte Serverressource ist nicht verfügbar.'],
    ['AUTH_REQUIRED', sessionInvalid],
    ['oauth_token_invalid: expired', sessionInvalid],
    [
      'gameserver list request: decode response: bad',
      'Die Gameserver-Antwort der API konnte nicht verarbeitet werden. Tavonix erwartet den dokumentierten Customer-Vertrag; bitte den Client/API-Stand prüfen.',
    ],
    [
      'json: cannot unmarshal',
      'Die Gameserver-Antwort der API konnte nicht verarbeitet werden. Tavonix erwartet den dokumentierten Customer-Vertrag; bitte den Client/API-Stand prüfen.',
    ],
    [
      'something else',
      'Die Serveraktion konnte gerade nicht abgeschlossen werden. Bitte versuche es erneut.',
    ],
  ])('%s', (message, text) => {
    expect(serverErrorText(new Error(message))).toBe(text);
  });
});

describe('joinErrorText', () => {
  it.each([
    ['JOIN_NOT_SUPPORTED', 'Dieser Server unterstützt keinen direkten Beitritt.'],
    [
      'CONNECTION_CAPABILITY_UNAVAILABLE',
      'Direktes Beitreten ist für diesen Server derzeit nicht verfügbar.',
    ],
    ['CONNECTION_INCOMPLETE', 'Für diesen Server fehlen noch Angaben zum direkten Beitreten.'],
    [
      'JOIN_METHOD_UNSUPPORTED',
      'Diese Art der direkten Verbindung wird von Tavonix noch nicht unterstützt.',
    ],
    [
      'INVALID_LAUNCH_URI',
      'Die Spielverknüpfung konnte aus Sicherheitsgründen nicht geöffnet werden.',
    ],
    [
      'SYSTEM_LAUNCH_FAILED: xdg-open',
      'Das Spiel konnte auf diesem Computer nicht automatisch geöffnet werden.',
    ],
    [
      'CLIPBOARD_WRITE_FAILED',
      'Die Serveradresse konnte nicht in die Zwischenablage kopiert werden.',
    ],
    ['join: AUTH_REQUIRED', sessionInvalid],
    ['OAUTH_TOKEN_INVALID', sessionInvalid],
    ['TIMEOUT', 'Der Beitritt konnte nicht abgeschlossen werden.'],
  ])('%s', (message, text) => {
    expect(joinErrorText(new Error(message))).toBe(text);
  });
});

describe('friendRequestErrorText', () => {
  it.each([
    ['AUTH_REQUIRED', sessionInvalid],
    ['SOCIAL_BLOCKED', 'Die Anfrage ist wegen einer Blockierung nicht mehr verfügbar.'],
    ['SOCIAL_NOT_FOUND', 'Die Anfrage wurde bereits bearbeitet oder existiert nicht mehr.'],
    [
      'friend accept: NOT_FOUND: x',
      'Die Anfrage wurde bereits bearbeitet oder existiert nicht mehr.',
    ],
    ['FRIENDSHIP_CONFLICT', 'Diese Freundschaftsanfrage wurde bereits geändert.'],
    ['boom', 'Die Freundschaftsanfrage konnte nicht bearbeitet werden.'],
  ])('%s', (message, text) => {
    expect(friendRequestErrorText(new Error(message))).toBe(text);
  });
});

describe('friendActionErrorText', () => {
  it.each([
    ['OAUTH_TOKEN_INVALID', sessionInvalid],
    ['SEARCH_QUERY_TOO_SHORT', 'Bitte mindestens zwei Zeichen eingeben.'],
    ['SOCIAL_BLOCKED', 'Diese Aktion ist wegen einer bestehenden Blockierung nicht möglich.'],
    ['already friends', 'Für diesen Benutzer besteht bereits eine Freundschaft oder Anfrage.'],
    ['DUPLICATE_REQUEST', 'Für diesen Benutzer besteht bereits eine Freundschaft oder Anfrage.'],
    ['boom', 'Die gewünschte Freundesaktion konnte nicht abgeschlossen werden.'],
    [
      'block user: SOCIAL_BLOCKED: Nutzer blockiert',
      'Diese Aktion ist wegen einer bestehenden Blockierung nicht möglich.',
    ],
    [
      "block user: POST http://127.0.0.1:47811/api/v1/users/u1/block: Couldn't connect to server",
      'Die gewünschte Freundesaktion konnte nicht abgeschlossen werden.',
    ],
    ['block user: AUTH_REQUIRED', sessionInvalid],
  ])('%s', (message, text) => {
    expect(friendActionErrorText(new Error(message))).toBe(text);
  });
});

describe('accountErrorText', () => {
  const undeletable =
    'Das Konto kann wegen vorhandener Verträge, Bestellungen, Rechnungen oder anderer aufzubewahrender Daten nicht direkt gelöscht werden. Bitte wende dich an den Support.';
  it.each([
    ['CURRENT_PASSWORD_REQUIRED', 'Bitte gib dein aktuelles Passwort ein.'],
    ['NEW_PASSWORD_TOO_SHORT', 'Das neue Passwort muss mindestens 12 Zeichen lang sein.'],
    ['NEW_PASSWORD_UNCHANGED', 'Das neue Passwort muss sich vom aktuellen Passwort unterscheiden.'],
    [
      'password change: INVALID_REQUEST: nope',
      'Das aktuelle Passwort ist falsch oder das neue Passwort wird nicht akzeptiert.',
    ],
    ['PRIVACY_VALUE_INVALID', 'Die gewählte Privatsphäre-Einstellung ist nicht gültig.'],
    ['AVATAR_TYPE_INVALID', 'Bitte wähle ein PNG- oder JPEG-Bild aus.'],
    ['AVATAR_SIZE_INVALID', 'Das Profilbild darf höchstens 5 MiB groß sein.'],
    ['AVATAR_DATA_INVALID', 'Das ausgewählte Profilbild konnte nicht gelesen werden.'],
    ['PROFILE_NAME_TOO_LONG', 'Die Profildaten konnten so nicht gespeichert werden.'],
    ['AUTH_REQUIRED', sessionInvalid],
    ['account delete: 409 restricted', undeletable],
    ['ACCOUNT_RESTRICTED', undeletable],
    ['account privacy: NOT_FOUND: x', 'Diese Kontofunktion ist gerade nicht verfügbar.'],
    ['boom', 'Die Kontodaten konnten nicht aktualisiert werden.'],
  ])('%s', (message, text) => {
    expect(accountErrorText(new Error(message))).toBe(text);
  });
});

describe('updateCheckErrorText', () => {
  it.each([
    [
      'UPDATE_SHA256_MISMATCH',
      'Die Prüfsumme des Downloads stimmt nicht. Das Update wurde verworfen.',
    ],
    ['UPDATE_SIZE_MISMATCH', 'Die Dateigröße des Updates stimmt nicht mit dem Manifest überein.'],
    [
      'UPDATE_CONTENT_LENGTH_MISMATCH',
      'Die Dateigröße des Updates stimmt nicht mit dem Manifest überein.',
    ],
    ['UPDATE_PKEXEC_MISSING', 'Für die Linux-Installation wird Polkit (pkexec) benötigt.'],
    [
      'UPDATE_MANIFEST_HTTP_403',
      `${host} verweigert den Zugriff auf das Tavonix-Manifest (HTTP 403).`,
    ],
    [
      'UPDATE_MANIFEST_HTTP_502',
      'Der Tavonix-Downloadserver meldet beim Manifest derzeit einen Serverfehler.',
    ],
    [
      'UPDATE_REDIRECT_HOST_REJECTED',
      `Der Updatepfad leitet auf einen nicht erlaubten Host um. /updates_tavonix/ muss direkt auf ${host} erreichbar bleiben.`,
    ],
    ['UPDATE_PRODUCT_MISMATCH', 'Das gefundene Manifest gehört nicht zum Produkt tavonix.'],
    [
      'UPDATE_TARGET_MISMATCH',
      'Das gefundene Manifest passt nicht zu diesem Betriebssystem oder dieser Architektur.',
    ],
    ['UPDATE_PACKAGE_VERSION_MISSING', 'Im Tavonix-Manifest fehlt package_version.'],
    [
      'UPDATE_DOWNLOAD_PATH_INVALID',
      `Die download_url im Manifest verweist nicht auf einen erlaubten Tavonix-Pfad unter ${host}/updates_tavonix/.`,
    ],
    [
      'UPDATE_MANIFEST_TRAILING_DATA',
      'Die manifest.json ist kein gültiges einzelnes JSON-Dokument.',
    ],
    [
      'UPDATE_DOWNLOAD_GATE_FAILED: timeout',
      'Die öffentliche Tavonix-Downloadfreigabe der API konnte nicht geprüft werden.',
    ],
    [
      'UPDATE_DOWNLOAD_DISABLED',
      'Tavonix-Downloads sind für dieses Betriebssystem derzeit serverseitig nicht freigegeben.',
    ],
    [
      'UPDATE_MANIFEST_REQUEST_FAILED: refused',
      `${host} konnte für die Updateprüfung nicht erreicht werden.`,
    ],
    [
      'Update_Manifest_Not_Found',
      'Das Update-Manifest wurde abgewiesen (Update_Manifest_Not_Found).',
    ],
    ['boom', 'Das Update konnte gerade nicht vorbereitet oder gestartet werden.'],
  ])('%s', (message, text) => {
    expect(updateCheckErrorText(new Error(message))).toBe(text);
  });
});

describe('updateInstallErrorText', () => {
  it.each([
    [
      'UPDATE_SHA256_MISMATCH',
      'Die heruntergeladene Datei hat eine falsche Prüfsumme und wurde nicht ausgeführt.',
    ],
    ['pkexec not found', 'Unter Linux wird Polkit (pkexec) für die Paketinstallation benötigt.'],
    [
      'UPDATE_REDIRECT_HOST_REJECTED',
      'Der Updatepfad wurde auf einen nicht erlaubten Host umgeleitet.',
    ],
    [
      'UPDATE_DOWNLOAD_DISABLED',
      'Tavonix-Downloads sind für dieses Betriebssystem derzeit serverseitig nicht freigegeben.',
    ],
    [
      'UPDATE_SIZE_MISMATCH',
      'Das Update konnte gerade nicht abgeschlossen werden. Du kannst es später unter Einstellungen → Tavonix-Updates erneut versuchen.',
    ],
  ])('%s', (message, text) => {
    expect(updateInstallErrorText(new Error(message))).toBe(text);
  });
});

describe('trailingErrorText', () => {
  it.each([
    [new Error('invoices: AUTH_REQUIRED: Token expired'), 'AUTH_REQUIRED: Token expired'],
    [new Error('VOICE_CHANNEL_FULL'), 'VOICE_CHANNEL_FULL'],
    [new Error('wallet topup: '), trailingErrorFallbacks.wallet],
    [new Error('checkout:\t  \nPRODUCT_UNAVAILABLE'), 'PRODUCT_UNAVAILABLE'],
    [new Error(''), trailingErrorFallbacks.wallet],
    ['plain: text', 'text'],
  ])('%s', (error, text) => {
    expect(trailingErrorText(error, trailingErrorFallbacks.wallet)).toBe(text);
  });
});
