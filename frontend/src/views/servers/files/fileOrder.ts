import type { GameserverFileItem } from '../../../bridge/generated/records';

const byName = new Intl.Collator('de', { sensitivity: 'base' });

/** Folders first, then by name as a German reader expects it, case ignored. */
export function sortFileItems<T extends Pick<GameserverFileItem, 'name' | 'directory'>>(
  items: readonly T[],
): T[] {
  return [...items].sort(
    (a, b) => Number(b.directory) - Number(a.directory) || byName.compare(a.name, b.name),
  );
}
