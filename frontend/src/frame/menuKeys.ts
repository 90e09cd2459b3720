/**
 * The entry a key moves to in a menu with these labels, from the focused
 * entry (-1 when none is): arrows wrap, Home and End jump, a letter finds the
 * next entry starting with it. Null when the key moves nothing.
 */
export function menuKeyTarget(
  key: string,
  current: number,
  labels: readonly string[],
): number | null {
  const count = labels.length;
  if (count === 0) return null;
  switch (key) {
    case 'ArrowDown':
      return (current + 1) % count;
    case 'ArrowUp':
      return current <= 0 ? count - 1 : current - 1;
    case 'Home':
      return 0;
    case 'End':
      return count - 1;
  }
  if ([...key].length !== 1 || key.trim() === '') return null;
  const letter = key.toLocaleLowerCase('de-DE');
  for (let step = 1; step <= count; step += 1) {
    const index = (current + step + count) % count;
    if (labels[index].toLocaleLowerCase('de-DE').startsWith(letter)) return index;
  }
  return null;
}
