import type { GameserverDetail } from '../../bridge/generated/records';

export type ServerTabId =
  | 'overview'
  | 'backups'
  | 'settings'
  | 'console'
  | 'files'
  | 'logs'
  | 'mods'
  | 'access'
  | 'activity';

interface TabDefinition {
  id: ServerTabId;
  label: string;
  /** True when the loaded detail withholds the tab's capability. */
  locked: (detail: GameserverDetail) => boolean;
}

const never = () => false;

export const serverTabs: readonly TabDefinition[] = [
  { id: 'overview', label: 'Übersicht', locked: never },
  { id: 'backups', label: 'Backups', locked: (d) => !d.capabilities.backups.list },
  { id: 'settings', label: 'Einstellungen', locked: (d) => !d.capabilities.settings.read },
  { id: 'console', label: 'Konsole', locked: (d) => !d.capabilities.console.read },
  { id: 'files', label: 'Dateien', locked: (d) => !d.capabilities.files.read },
  { id: 'logs', label: 'Logs', locked: never },
  { id: 'mods', label: 'Mods', locked: (d) => d.access?.mods_supported !== true },
  { id: 'access', label: 'Zugriff', locked: never },
  { id: 'activity', label: 'Aktivität', locked: never },
];

/** A tab is disabled only once a detail is loaded that withholds its capability. */
export function tabDisabled(tab: TabDefinition, detail: GameserverDetail | null): boolean {
  return detail !== null && tab.locked(detail);
}
