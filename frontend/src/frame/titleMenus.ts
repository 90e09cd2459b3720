import type { SectionId } from './sections';

export type MenuAction = { section: SectionId } | 'logout' | 'help' | 'about';

export interface TitleMenu {
  label: string;
  entries: { label: string; action: MenuAction }[];
}

export const titleMenus: TitleMenu[] = [
  {
    label: 'Tavonix',
    entries: [
      { label: 'Übersicht', action: { section: 'home' } },
      { label: 'Einstellungen', action: { section: 'settings' } },
      { label: 'Abmelden', action: 'logout' },
    ],
  },
  {
    label: 'Ansicht',
    entries: [
      { label: 'Startseite', action: { section: 'home' } },
      { label: 'Meine Gameserver', action: { section: 'servers' } },
      { label: 'Gameserver mieten', action: { section: 'rent' } },
    ],
  },
  {
    label: 'Freunde',
    entries: [
      { label: 'Freundesliste anzeigen', action: { section: 'friends' } },
      { label: 'Chorvane', action: { section: 'voice' } },
    ],
  },
  {
    label: 'Gameserver',
    entries: [
      { label: 'Meine Gameserver', action: { section: 'servers' } },
      { label: 'Neuen Gameserver mieten', action: { section: 'rent' } },
    ],
  },
  {
    label: 'Hilfe',
    entries: [
      { label: 'Tavonix-Hilfe', action: 'help' },
      { label: 'Info über Tavonix', action: 'about' },
      { label: 'Gameserver-Angebot', action: { section: 'rent' } },
    ],
  },
];
