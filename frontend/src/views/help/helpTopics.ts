import type { SectionId } from '../../frame/sections';

export interface HelpTopic {
  id: string;
  category: string;
  question: string;
  answer: string;
  keywords: readonly string[];
  /** The section "Diesen Bereich öffnen" leads to. */
  target?: SectionId;
}

// Categories appear in the order of their first topic.
export const helpTopics: readonly HelpTopic[] = [
  {
    id: 'start',
    category: 'Erste Schritte',
    question: 'Was ist Tavonix?',
    answer:
      'Tavonix ist die zentrale Desktop-App für deine Halvenkor-Gameserver, Freunde, Nachrichten, Neuigkeiten und dein Konto. Alles Wichtige erreichst du an einem Ort, ohne zwischen verschiedenen Webseiten wechseln zu müssen.',
    keywords: ['start', 'tavonix', 'übersicht'],
    target: 'home',
  },
  {
    id: 'login',
    category: 'Erste Schritte',
    question: 'Wie melde ich mich an?',
    answer:
      'Klicke auf „Mit Halvenkor anmelden“. Die Anmeldung öffnet sich in deinem normalen Browser. Deine Zugangsdaten gibst du nie in Tavonix ein, und die App speichert sie auch nicht. Sobald du dich im Browser angemeldet hast, übernimmt Tavonix automatisch.',
    keywords: ['anmeldung', 'login', 'browser', 'konto'],
  },
  {
    id: 'tray',
    category: 'Erste Schritte',
    question: 'Warum läuft Tavonix nach dem Schließen weiter?',
    answer:
      'Ist „Beim Schließen im Infobereich weiterlaufen“ eingeschaltet, bleibt Tavonix nach dem Schließen im Infobereich aktiv. So bleiben Freundesstatus und Nachrichten aktuell, und Desktop-Meldungen können weiterhin erscheinen. Über das Symbol im Infobereich öffnest du die Fenster wieder oder beendest Tavonix vollständig.',
    keywords: ['tray', 'infobereich', 'hintergrund', 'schließen', 'beenden'],
    target: 'settings',
  },
  {
    id: 'home',
    category: 'Übersicht',
    question: 'Was zeigt die Übersicht?',
    answer:
      'Die Übersicht zeigt dir auf einen Blick deine aktiven Gameserver, Freunde, dein Guthaben sowie Neuigkeiten und Hinweise. Über die Schnellzugriffe erreichst du die wichtigsten Bereiche mit einem Klick.',
    keywords: ['startseite', 'dashboard', 'guthaben', 'freunde', 'server'],
    target: 'home',
  },
  {
    id: 'gamescom',
    category: 'Übersicht',
    question: 'Was passiert beim Klick auf das gamescom-Banner?',
    answer:
      'Das Banner öffnet die offizielle Webseite der Messe in deinem Standardbrowser. Dabei wird ausschließlich diese fest hinterlegte Adresse geöffnet.',
    keywords: ['gamescom', 'banner', 'webseite', 'browser'],
    target: 'home',
  },
  {
    id: 'servers',
    category: 'Gameserver',
    question: 'Wie verwalte ich einen Gameserver?',
    answer:
      'Öffne „Gameserver“ und wähle einen Server aus. Du siehst Status, Spieler, Laufzeit, Auslastung, Region und Version. Je nach Server kannst du ihn starten, stoppen, neu starten, aktualisieren oder neu installieren.',
    keywords: ['gameserver', 'server', 'starten', 'stoppen', 'neustart', 'update'],
    target: 'servers',
  },
  {
    id: 'serverdata',
    category: 'Gameserver',
    question: 'Wie aktuell sind die Serverdaten?',
    answer:
      'Die Live-Daten laufender Server werden regelmäßig aktualisiert. Mit „Live-Daten aktualisieren“ forderst du sofort eine neue Messung an. Die angezeigte Uhrzeit verrät dir, wie frisch die Werte sind.',
    keywords: ['live', 'daten', 'cpu', 'ram', 'spieler', 'aktualisieren'],
    target: 'servers',
  },
  {
    id: 'join',
    category: 'Gameserver',
    question: 'Wie trete ich meinem eigenen Server bei?',
    answer:
      'Ein Beitreten-Knopf erscheint, sobald dein Server online ist und eine direkte Verbindung unterstützt. Fehlt der Knopf, sind die Verbindungsdaten für diesen Server noch nicht vollständig.',
    keywords: ['beitreten', 'join', 'verbinden', 'spiel'],
    target: 'servers',
  },
  {
    id: 'backups',
    category: 'Gameserver',
    question: 'Wie funktionieren Backups?',
    answer:
      'Unter „Backups“ siehst du alle Sicherungen deines Servers. Wenn Server und Tarif es erlauben, kannst du Backups erstellen, wiederherstellen oder löschen. Zum Wiederherstellen muss der Server in der Regel gestoppt sein.',
    keywords: ['backup', 'sicherung', 'wiederherstellen', 'löschen'],
    target: 'servers',
  },
  {
    id: 'settings-server',
    category: 'Gameserver',
    question: 'Wie ändere ich Servereinstellungen?',
    answer:
      'Der Reiter „Einstellungen“ zeigt die Werte, die Halvenkor für deinen Server freigibt. Es erscheinen nur Optionen, die sicher unterstützt werden.',
    keywords: ['servereinstellungen', 'slots', 'version', 'modloader', 'auto update'],
    target: 'servers',
  },
  {
    id: 'console-files',
    category: 'Gameserver',
    question: 'Wie nutze ich Konsole, Dateien und Logs?',
    answer:
      'Konsole, Dateimanager und Logs erscheinen, wenn die Fähigkeiten deines Servers sie erlauben. Tavonix nutzt dafür ausschließlich die Kunden-API. Hostpfade, Knotendaten und interne Systemprotokolle werden nie angezeigt.',
    keywords: ['konsole', 'dateien', 'files', 'console', 'logs'],
    target: 'servers',
  },
  {
    id: 'rent',
    category: 'Gameserver mieten',
    question: 'Wie miete ich einen neuen Gameserver?',
    answer:
      'Öffne „Mieten“ und wähle ein Produkt aus. Die verbindliche Preisvorschau kommt direkt von Halvenkor. Bezahlen kannst du mit Guthaben, Stripe oder per Banküberweisung, sofern die Zahlungsart für deine Bestellung verfügbar ist.',
    keywords: ['mieten', 'shop', 'bestellen', 'spiel', 'server', 'checkout'],
    target: 'rent',
  },
  {
    id: 'prices',
    category: 'Gameserver mieten',
    question: 'Woher kommen die angezeigten Preise?',
    answer:
      'Tavonix berechnet selbst keine Preise. Für jede Auswahl fragt die App eine serverseitige Vorschau an; sie ist maßgeblich für Betrag, Steuer, Guthabenprüfung und Bestellbarkeit.',
    keywords: ['preis', 'tarif', 'slots', 'region', 'bestellung', 'preview'],
    target: 'rent',
  },
  {
    id: 'wallet',
    category: 'Guthaben',
    question: 'Wo sehe ich mein Guthaben?',
    answer:
      'Dein Guthaben steht oben rechts. Ein Klick darauf öffnet die Guthabenansicht mit Kontostand, offenen Beträgen und der nächsten Fälligkeit.',
    keywords: ['guthaben', 'wallet', 'saldo', 'rechnung', 'fälligkeit'],
  },
  {
    id: 'topup',
    category: 'Guthaben',
    question: 'Kann ich Guthaben direkt in Tavonix aufladen?',
    answer:
      'Ja. Die Guthabenansicht zeigt den von Halvenkor festgelegten Mindest- und Höchstbetrag und unterstützt Stripe und Banküberweisung. Eine Stripe-Zahlung wird gutgeschrieben, sobald die Zahlungsbestätigung geprüft ist, eine Überweisung nach bestätigtem Zahlungseingang.',
    keywords: ['stripe', 'banküberweisung', 'aufladen', 'zahlung', 'guthaben'],
  },
  {
    id: 'friends',
    category: 'Freunde & Chat',
    question: 'Wie funktioniert die Freundesliste?',
    answer:
      'Deine Freunde sind nach ihrem Status sortiert und aktualisieren sich von selbst. Das separate Freundesfenster kann unabhängig vom Hauptfenster geöffnet bleiben.',
    keywords: ['freunde', 'online', 'offline', 'status', 'fenster'],
    target: 'friends',
  },
  {
    id: 'friendrequest',
    category: 'Freunde & Chat',
    question: 'Wie sende oder bearbeite ich Freundschaftsanfragen?',
    answer:
      'Suche nach Anzeige- oder Benutzernamen und sende eine Anfrage. Eingehende Anfragen kannst du annehmen oder ablehnen. Gesendete Anfragen erscheinen als ausstehend und lassen sich zurückziehen.',
    keywords: ['freundschaftsanfrage', 'annehmen', 'ablehnen', 'ausstehend', 'suchen'],
    target: 'friends',
  },
  {
    id: 'messages',
    category: 'Freunde & Chat',
    question: 'Wie sende ich Nachrichten?',
    answer:
      'Öffne einen Freund und wähle „Nachricht senden“. Neue Nachrichten erscheinen direkt im Chat. Läuft Tavonix im Hintergrund, kann zusätzlich eine Desktop-Meldung erscheinen. Eingehende Nachrichten öffnen das Freundesfenster mit dem passenden Gespräch.',
    keywords: ['chat', 'nachricht', 'antwort', 'popup', 'desktop'],
    target: 'friends',
  },
  {
    id: 'friendjoin',
    category: 'Freunde & Chat',
    question: 'Warum kann ich einem Freund noch nicht ins Spiel folgen?',
    answer:
      'Einem Freund ins Spiel zu folgen wird erst freigeschaltet, wenn Halvenkor Freundschaft und Privatsphäre-Freigaben prüfen kann. Bis dahin bleibt der Knopf deaktiviert.',
    keywords: ['freund', 'beitreten', 'join', 'spiel'],
    target: 'friends',
  },
  {
    id: 'voice',
    category: 'Chorvane',
    question: 'Was ist Chorvane?',
    answer:
      'Chorvane ist der Sprachchat in Tavonix. Sobald er bereitsteht, trittst du Kanälen als Primary, Companion oder Takeover bei, wählst Mikrofon und Ausgabegerät und schaltest dich stumm oder taub. Die Sprachübertragung läuft über LiveKit mit kurzlebigen Teilnehmer-Tokens.',
    keywords: ['chorvane', 'voice', 'mikrofon', 'sprachchat', 'kanal', 'livekit'],
    target: 'voice',
  },
  {
    id: 'community',
    category: 'Community',
    question: 'Was finde ich unter Community?',
    answer:
      'Unter Community findest du Neuigkeiten, Wartungshinweise und den Zustand der veröffentlichten Halvenkor-Dienste. Alle Meldungen sind durchsuchbar und lassen sich vollständig öffnen.',
    keywords: ['community', 'news', 'neuigkeiten', 'wartung', 'status'],
    target: 'community',
  },
  {
    id: 'operations',
    category: 'Downloads & Vorgänge',
    question: 'Was sind „Downloads & Vorgänge“?',
    answer:
      'Hier siehst du laufende und abgeschlossene Serveraktionen wie Updates, Installationen und Backups. Fortschritt und Ergebnis werden automatisch aktualisiert.',
    keywords: ['downloads', 'vorgänge', 'update', 'installation', 'fortschritt', 'backup'],
    target: 'downloads',
  },
  {
    id: 'notifications',
    category: 'Benachrichtigungen',
    question: 'Wie funktionieren Benachrichtigungen?',
    answer:
      'Die Glocke zeigt die gespeicherten Meldungen von Halvenkor. Du kannst sie durchsuchen und auf neue Meldungen filtern. Welche Desktop-Meldungen für Nachrichten, Freundschaftsanfragen und Aktivitäten deiner Freunde erscheinen, legst du in den Einstellungen fest.',
    keywords: ['glocke', 'benachrichtigung', 'desktop', 'meldung'],
    target: 'settings',
  },
  {
    id: 'settings-general',
    category: 'Einstellungen',
    question: 'Was kann ich in den Einstellungen anpassen?',
    answer:
      'Unter „Tavonix“ legst du das Verhalten im Infobereich, den minimierten Start und die Desktop-Meldungen fest. Unter „Konto & Privatsphäre“ verwaltest du Profil, Sichtbarkeit und die Sicherheit deines Kontos.',
    keywords: ['einstellungen', 'infobereich', 'meldungen', 'konto', 'privatsphäre'],
    target: 'settings',
  },
  {
    id: 'profile-avatar',
    category: 'Konto & Profil',
    question: 'Wie ändere ich mein Profilbild?',
    answer:
      'Öffne Einstellungen → Konto → Profil. Wähle ein PNG- oder JPEG-Bild mit höchstens 5 MiB aus oder entferne dein Profilbild. Die Änderung ist sofort sichtbar.',
    keywords: ['profilbild', 'avatar', 'bild', 'foto', 'hochladen'],
    target: 'settings',
  },
  {
    id: 'profile',
    category: 'Konto & Profil',
    question: 'Wie ändere ich meinen Anzeigenamen?',
    answer:
      'Öffne Einstellungen → Konto → Profil und speichere deinen neuen Anzeigenamen. Er erscheint danach in allen geöffneten Fenstern.',
    keywords: ['profil', 'anzeigename', 'username', 'name'],
    target: 'settings',
  },
  {
    id: 'privacy',
    category: 'Konto & Profil',
    question: 'Wer kann meinen Online-Status und meine Spielaktivität sehen?',
    answer:
      'Unter Privatsphäre legst du fest, ob Freunde deinen Online-Status, deine Spielaktivität und später auch das Beitreten sehen dürfen. Die Auswahl wird in deinem Halvenkor-Konto gespeichert.',
    keywords: ['privatsphäre', 'sichtbarkeit', 'online status', 'spielaktivität'],
    target: 'settings',
  },
  {
    id: 'password',
    category: 'Konto & Profil',
    question: 'Wie ändere ich mein Passwort?',
    answer:
      'Unter Sicherheit änderst du dein Passwort; es muss mindestens 12 Zeichen lang sein. Danach wirst du auf allen Geräten abgemeldet und meldest dich neu an.',
    keywords: ['passwort', 'sicherheit', 'abmelden'],
    target: 'settings',
  },
  {
    id: 'securitylog',
    category: 'Konto & Profil',
    question: 'Was zeigt der Anmeldeverlauf?',
    answer:
      'Der Anmeldeverlauf listet wichtige Ereignisse deines Kontos auf, etwa erfolgreiche oder fehlgeschlagene Anmeldungen. So erkennst du ungewöhnliche Aktivitäten frühzeitig.',
    keywords: ['anmeldeverlauf', 'sicherheit', 'ereignisse', 'login'],
    target: 'settings',
  },
  {
    id: 'sync',
    category: 'Probleme lösen',
    question: 'Was bedeutet „Live“, „Aktuell“ oder „Verbindung gestört“?',
    answer:
      '„Live“ heißt, Änderungen kommen sofort an. Bei „Aktuell“ prüft die App regelmäßig selbst nach. „Verbindung gestört“ bedeutet, dass auch dieser Rückweg gerade nicht funktioniert – prüfe dann deine Internetverbindung.',
    keywords: ['live', 'aktuell', 'synchronisiert', 'verbindung gestört', 'offline', 'status'],
  },
  {
    id: 'avatar',
    category: 'Probleme lösen',
    question: 'Warum wird ein Profilbild nicht angezeigt?',
    answer:
      'Ist kein Bild hinterlegt oder kann es nicht geladen werden, zeigt Tavonix stattdessen einen Buchstaben. Das Bild erscheint von selbst wieder, sobald es erreichbar ist.',
    keywords: ['avatar', 'profilbild', 'bild', 'freunde'],
  },
  {
    id: 'updates',
    category: 'Einstellungen',
    question: 'Wie prüfe ich auf eine neue Tavonix-Version?',
    answer:
      'Unter Einstellungen → Updates prüfst du auf die freigegebene Version und installierst sie. Tavonix setzt dafür die Download-Freigabe von Halvenkor voraus, prüft das Manifest und kontrolliert Größe, SHA-256-Prüfsumme und Paketdaten, bevor das Installationsprogramm startet.',
    keywords: ['update', 'version', 'aktualisierung', 'neue version'],
    target: 'settings',
  },
  {
    id: 'help-search',
    category: 'Hilfe & Info',
    question: 'Wie finde ich schnell eine Antwort?',
    answer:
      'Öffne die Hilfe über das Menü oder drücke F1 und gib ein Stichwort ein, zum Beispiel Backup, Nachricht, Passwort oder Guthaben. Passende Antworten erscheinen sofort und führen dich auf Wunsch direkt in den richtigen Bereich.',
    keywords: ['hilfe', 'faq', 'suche', 'f1', 'antwort'],
  },
  {
    id: 'about',
    category: 'Hilfe & Info',
    question: 'Wo finde ich Version und Systeminformationen?',
    answer:
      'Das Info-Fenster zeigt die installierte Version, Marke und Herausgeber sowie eine kurze Übersicht über deinen Computer. Seriennummern, Kennwörter oder andere geheime Daten werden dabei nicht ausgelesen.',
    keywords: ['info', 'version', 'system', 'copyright', 'marke', 'computer'],
  },
];
