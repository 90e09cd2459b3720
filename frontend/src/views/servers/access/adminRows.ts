import type { GameserverAdmin } from '../../../bridge/generated/records';

export const maxAdminRows = 20;

/** An admin row being edited; the key keeps each row's controls in place when another is removed. */
export interface AdminDraft {
  key: number;
  admin: GameserverAdmin;
}

export function newAdmin(platforms: readonly string[], roles: readonly string[]): GameserverAdmin {
  return {
    platform: platforms[0] ?? 'Steam',
    userid: '',
    name: '',
    role: roles[0] ?? 'admin',
    permission_level: 0,
  };
}

/** Every row names its player: platform ID and name are filled in. */
export function adminsComplete(rows: readonly AdminDraft[]): boolean {
  return rows.every(({ admin }) => admin.userid.trim() !== '' && admin.name.trim() !== '');
}

/** The entries of a choice list: the offered values, plus the row's own value when it is not among them. */
export function choicesWith(offered: readonly string[], current: string): string[] {
  return current === '' || offered.includes(current) ? [...offered] : [...offered, current];
}
