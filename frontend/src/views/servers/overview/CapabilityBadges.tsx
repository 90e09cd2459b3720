import type { GameserverCapabilities } from '../../../bridge/generated/records';

interface CapabilityBadgesProps {
  capabilities: GameserverCapabilities;
  joinSupported: boolean;
}

export function CapabilityBadges({ capabilities, joinSupported }: CapabilityBadgesProps) {
  const badges: [string, boolean][] = [
    ['Live-Daten', true],
    ['Beitreten', joinSupported],
    ['Backups', capabilities.backups.list],
    ['Einstellungen', capabilities.settings.read],
    ['Konsole', capabilities.console.read],
    ['Dateien', capabilities.files.read],
  ];
  return (
    <ul className="capability-badges" aria-label="Funktionen">
      {badges.map(([label, enabled]) => (
        <li key={label} className="badge capability-badge" data-enabled={enabled}>
          {label}
          {!enabled && <span className="visually-hidden"> (nicht verfügbar)</span>}
        </li>
      ))}
    </ul>
  );
}
