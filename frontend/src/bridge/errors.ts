import { updateHost } from './buildSettings';

// Service errors reach the UI as texts with the codes inside; each area turns
// them into one of its fixed German messages. Rules are tested top to bottom
// and the first whose needle occurs in the message wins.

type Message = string | ((received: string) => string);

interface Rule {
  contains: readonly string[];
  message: Message;
}

function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

// Errors read "<step>: <step>: CODE: platform message"; the steps name the
// operation and the request ("block user: POST …/users/u1/block: …"), so a
// needle may hit their words. This is the text from the code on, or without
// a code the last reason.
function fromCode(message: string): string {
  const segments = message.split(': ');
  const code = segments.findIndex((segment) => /^[A-Z][A-Z0-9_]+$/.test(segment));
  return code >= 0 ? segments.slice(code).join(': ') : (segments.at(-1) ?? '');
}

interface MapperOptions {
  caseSensitive?: boolean;
  // Test only the code and the platform's message, not the step names.
  skipContext?: boolean;
}

function mapper(rules: readonly Rule[], otherwise: string, options: MapperOptions = {}) {
  return (error: unknown): string => {
    const received = errorMessage(error);
    const text = options.skipContext ? fromCode(received) : received;
    const tested = options.caseSensitive ? text : text.toUpperCase();
    const rule = rules.find(({ contains }) => contains.some((needle) => tested.includes(needle)));
    if (!rule) return otherwise;
    return typeof rule.message === 'string' ? rule.message : rule.message(received);
  };
}

export const sessionInvalid = 'Deine Halvenkor-Sitzung ist nicht mehr gültig.';
const downloadsDisabled =
  'Tavonix-Downloads sind für dieses Betriebssystem derzeit serverseitig nicht freigegeben.';

export const loginErrorText = mapper(
  [
    {
      contains: ['SECURE_STORAGE'],
      message:
        'Der sichere Speicher deines Betriebssystems ist nicht verfügbar. Bitte prüfe deine Systemeinstellungen und starte Tavonix erneut.',
    },
    {
      contains: ['SSO_LOGIN_TIMEOUT'],
      message:
        'Die Anmeldung wurde nicht innerhalb von zwei Minuten abgeschlossen. Bitte starte sie erneut.',
    },
    {
      contains: ['SSO_STATE_MISMATCH'],
      message:
        'Die Anmeldung konnte aus Sicherheitsgründen nicht bestätigt werden. Bitte starte sie erneut.',
    },
    {
      contains: ['IDENTITY_PROFILE_MISMATCH'],
      message:
        'Dein Halvenkor-Konto konnte nicht eindeutig zugeordnet werden. Bitte melde dich erneut an.',
    },
    {
      contains: ['unknown bound method', 'Binding call failed'],
      message:
        'Tavonix konnte die Anmeldung intern nicht starten. Bitte starte die Anwendung neu und versuche es erneut.',
    },
    {
      contains: ['network', 'fetch', 'connection', 'request'],
      message:
        'Halvenkor ist momentan nicht erreichbar. Prüfe deine Netzwerkverbindung und versuche es erneut.',
    },
  ],
  'Die Anmeldung konnte nicht abgeschlossen werden. Bitte versuche es erneut.',
  { caseSensitive: true },
);

export const serverErrorText = mapper(
  [
    {
      contains: ['SERVER_MUST_BE_STOPPED'],
      message: 'Der Gameserver muss für diese Aktion gestoppt sein.',
    },
    {
      contains: ['CAPABILITY_UNAVAILABLE'],
      message: 'Diese Funktion ist für deinen Gameserver derzeit nicht verfügbar.',
    },
    {
      contains: ['RATE', '429'],
      message: 'Zu viele Aktionen in kurzer Zeit. Bitte kurz warten.',
    },
    {
      contains: ['VERSION', 'CONFLICT'],
      message: 'Der Serverstand wurde zwischenzeitlich geändert. Bitte neu laden.',
    },
    {
      contains: ['404', 'NOT_FOUND'],
      message: 'Die angeforderte Serverressource ist nicht verfügbar.',
    },
    { contains: ['AUTH_REQUIRED', 'TOKEN'], message: sessionInvalid },
    {
      contains: ['DECODE RESPONSE', 'UNMARSHAL'],
      message:
        'Die Gameserver-Antwort der API konnte nicht verarbeitet werden. Tavonix erwartet den dokumentierten Customer-Vertrag; bitte den Client/API-Stand prüfen.',
    },
  ],
  'Die Serveraktion konnte gerade nicht abgeschlossen werden. Bitte versuche es erneut.',
);

export const joinErrorText = mapper(
  [
    {
      contains: ['JOIN_NOT_SUPPORTED'],
      message: 'Dieser Server unterstützt keinen direkten Beitritt.',
    },
    {
      contains: ['CONNECTION_CAPABILITY_UNAVAILABLE'],
      message: 'Direktes Beitreten ist für diesen Server derzeit nicht verfügbar.',
    },
    {
      contains: ['CONNECTION_INCOMPLETE'],
      message: 'Für diesen Server fehlen noch Angaben zum direkten Beitreten.',
    },
    {
      contains: ['JOIN_METHOD_UNSUPPORTED'],
      message: 'Diese Art der direkten Verbindung wird von Tavonix noch nicht unterstützt.',
    },
    {
      contains: ['INVALID_LAUNCH_URI'],
      message: 'Die Spielverknüpfung konnte aus Sicherheitsgründen nicht geöffnet werden.',
    },
    {
      contains: ['SYSTEM_LAUNCH_FAILED'],
      message: 'Das Spiel konnte auf diesem Computer nicht automatisch geöffnet werden.',
    },
    {
      contains: ['CLIPBOARD_WRITE_FAILED'],
      message: 'Die Serveradresse konnte nicht in die Zwischenablage kopiert werden.',
    },
    { contains: ['AUTH_REQUIRED', 'OAUTH_TOKEN_INVALID'], message: sessionInvalid },
  ],
  'Der Beitritt konnte nicht abgeschlossen werden.',
);

export const friendRequestErrorText = mapper(
  [
    { contains: ['AUTH_REQUIRED', 'OAUTH_TOKEN_INVALID'], message: sessionInvalid },
    {
      contains: ['SOCIAL_BLOCKED'],
      message: 'Die Anfrage ist wegen einer Blockierung nicht mehr verfügbar.',
    },
    {
      contains: ['SOCIAL_NOT_FOUND', 'NOT_FOUND'],
      message: 'Die Anfrage wurde bereits bearbeitet oder existiert nicht mehr.',
    },
    {
      contains: ['FRIENDSHIP_CONFLICT'],
      message: 'Diese Freundschaftsanfrage wurde bereits geändert.',
    },
  ],
  'Die Freundschaftsanfrage konnte nicht bearbeitet werden.',
);

export const friendActionErrorText = mapper(
  [
    { contains: ['AUTH_REQUIRED', 'OAUTH_TOKEN_INVALID'], message: sessionInvalid },
    {
      contains: ['SEARCH_QUERY_TOO_SHORT'],
      message: 'Bitte mindestens zwei Zeichen eingeben.',
    },
    {
      contains: ['BLOCK'],
      message: 'Diese Aktion ist wegen einer bestehenden Blockierung nicht möglich.',
    },
    {
      contains: ['ALREADY', 'DUPLICATE'],
      message: 'Für diesen Benutzer besteht bereits eine Freundschaft oder Anfrage.',
    },
  ],
  'Die gewünschte Freundesaktion konnte nicht abgeschlossen werden.',
  // Every failed Block starts with "block user: ", whatever went wrong.
  { skipContext: true },
);

export const accountErrorText = mapper(
  [
    {
      contains: ['CURRENT_PASSWORD_REQUIRED'],
      message: 'Bitte gib dein aktuelles Passwort ein.',
    },
    {
      contains: ['NEW_PASSWORD_TOO_SHORT'],
      message: 'Das neue Passwort muss mindestens 12 Zeichen lang sein.',
    },
    {
      contains: ['NEW_PASSWORD_UNCHANGED'],
      message: 'Das neue Passwort muss sich vom aktuellen Passwort unterscheiden.',
    },
    {
      contains: ['INVALID_REQUEST'],
      message: 'Das aktuelle Passwort ist falsch oder das neue Passwort wird nicht akzeptiert.',
    },
    {
      contains: ['PRIVACY_VALUE_INVALID'],
      message: 'Die gewählte Privatsphäre-Einstellung ist nicht gültig.',
    },
    { contains: ['AVATAR_TYPE_INVALID'], message: 'Bitte wähle ein PNG- oder JPEG-Bild aus.' },
    {
      contains: ['AVATAR_SIZE_INVALID'],
      message: 'Das Profilbild darf höchstens 5 MiB groß sein.',
    },
    {
      contains: ['AVATAR_DATA_INVALID'],
      message: 'Das ausgewählte Profilbild konnte nicht gelesen werden.',
    },
    { contains: ['PROFILE_'], message: 'Die Profildaten konnten so nicht gespeichert werden.' },
    { contains: ['AUTH_REQUIRED', 'TOKEN'], message: sessionInvalid },
    {
      contains: ['409', 'CONFLICT', 'RESTRICT'],
      message:
        'Das Konto kann wegen vorhandener Verträge, Bestellungen, Rechnungen oder anderer aufzubewahrender Daten nicht direkt gelöscht werden. Bitte wende dich an den Support.',
    },
    { contains: ['NOT_FOUND'], message: 'Diese Kontofunktion ist gerade nicht verfügbar.' },
  ],
  'Die Kontodaten konnten nicht aktualisiert werden.',
);

export const updateCheckErrorText = mapper(
  [
    {
      contains: ['SHA256'],
      message: 'Die Prüfsumme des Downloads stimmt nicht. Das Update wurde verworfen.',
    },
    {
      contains: ['SIZE', 'CONTENT_LENGTH'],
      message: 'Die Dateigröße des Updates stimmt nicht mit dem Manifest überein.',
    },
    {
      contains: ['PKEXEC'],
      message: 'Für die Linux-Installation wird Polkit (pkexec) benötigt.',
    },
    {
      contains: ['UPDATE_MANIFEST_HTTP_403'],
      message: `${updateHost} verweigert den Zugriff auf das Tavonix-Manifest (HTTP 403).`,
    },
    {
      contains: ['UPDATE_MANIFEST_HTTP_5'],
      message: 'Der Tavonix-Downloadserver meldet beim Manifest derzeit einen Serverfehler.',
    },
    {
      contains: ['UPDATE_REDIRECT_HOST_REJECTED'],
      message: `Der Updatepfad leitet auf einen nicht erlaubten Host um. /updates_tavonix/ muss direkt auf ${updateHost} erreichbar bleiben.`,
    },
    {
      contains: ['UPDATE_PRODUCT_MISMATCH'],
      message: 'Das gefundene Manifest gehört nicht zum Produkt tavonix.',
    },
    {
      contains: ['UPDATE_TARGET_MISMATCH'],
      message:
        'Das gefundene Manifest passt nicht zu diesem Betriebssystem oder dieser Architektur.',
    },
    {
      contains: ['UPDATE_PACKAGE_VERSION_MISSING'],
      message: 'Im Tavonix-Manifest fehlt package_version.',
    },
    {
      contains: ['UPDATE_DOWNLOAD_URL_INVALID', 'UPDATE_DOWNLOAD_PATH_INVALID'],
      message: `Die download_url im Manifest verweist nicht auf einen erlaubten Tavonix-Pfad unter ${updateHost}/updates_tavonix/.`,
    },
    {
      contains: ['UPDATE_MANIFEST_INVALID_JSON', 'UPDATE_MANIFEST_TRAILING_DATA'],
      message: 'Die manifest.json ist kein gültiges einzelnes JSON-Dokument.',
    },
    {
      contains: ['UPDATE_DOWNLOAD_GATE_FAILED'],
      message: 'Die öffentliche Tavonix-Downloadfreigabe der API konnte nicht geprüft werden.',
    },
    { contains: ['UPDATE_DOWNLOAD_DISABLED'], message: downloadsDisabled },
    {
      contains: ['UPDATE_MANIFEST_REQUEST_FAILED'],
      message: `${updateHost} konnte für die Updateprüfung nicht erreicht werden.`,
    },
    {
      contains: ['UPDATE_', 'MANIFEST'],
      message: (received) => `Das Update-Manifest wurde abgewiesen (${received}).`,
    },
  ],
  'Das Update konnte gerade nicht vorbereitet oder gestartet werden.',
);

export const updateInstallErrorText = mapper(
  [
    {
      contains: ['SHA256'],
      message: 'Die heruntergeladene Datei hat eine falsche Prüfsumme und wurde nicht ausgeführt.',
    },
    {
      contains: ['PKEXEC'],
      message: 'Unter Linux wird Polkit (pkexec) für die Paketinstallation benötigt.',
    },
    {
      contains: ['UPDATE_REDIRECT_HOST_REJECTED'],
      message: 'Der Updatepfad wurde auf einen nicht erlaubten Host umgeleitet.',
    },
    { contains: ['UPDATE_DOWNLOAD_DISABLED'], message: downloadsDisabled },
  ],
  'Das Update konnte gerade nicht abgeschlossen werden. Du kannst es später unter Einstellungen → Tavonix-Updates erneut versuchen.',
);

// Fallbacks of the areas that show the service's own text.
export const trailingErrorFallbacks = {
  voice: 'Chorvane-Aktion fehlgeschlagen.',
  shop: 'Die Aktion konnte nicht abgeschlossen werden.',
  wallet: 'Aktion fehlgeschlagen.',
} as const;

// The service's text after its first prefix ("invoices: AUTH_REQUIRED: x"
// shows "AUTH_REQUIRED: x"); a text without a colon stays whole.
export function trailingErrorText(error: unknown, fallback: string): string {
  const received = errorMessage(error);
  const colon = received.indexOf(':');
  const rest = colon < 0 ? received : received.slice(colon + 1).trimStart();
  return rest === '' ? fallback : rest;
}
