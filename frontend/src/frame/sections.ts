import type { IconName } from '../components/Icon';

export const sectionIds = [
  'home',
  'servers',
  'rent',
  'friends',
  'voice',
  'downloads',
  'community',
  'settings',
] as const;

export type SectionId = (typeof sectionIds)[number];

export function isSectionId(value: unknown): value is SectionId {
  return typeof value === 'string' && (sectionIds as readonly string[]).includes(value);
}

export interface UtilityEntry {
  id: SectionId;
  label: string;
  icon: IconName;
  badge?: string;
}

export const utilityNavigation: UtilityEntry[] = [
  { id: 'friends', label: 'Freunde', icon: 'friends' },
  { id: 'voice', label: 'Chorvane', icon: 'voice', badge: 'BETA' },
  { id: 'community', label: 'Community', icon: 'community' },
  { id: 'settings', label: 'Einstellungen', icon: 'settings' },
];

export function sectionLabel(id: string): string {
  return utilityNavigation.find((entry) => entry.id === id)?.label ?? 'Tavonix';
}
