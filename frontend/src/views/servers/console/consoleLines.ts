export interface ConsoleUpdate {
  /** True when the terminal has to be cleared before `added` is written. */
  reset: boolean;
  added: readonly string[];
}

function endsWithStartOf(previous: readonly string[], next: readonly string[], length: number) {
  const offset = previous.length - length;
  for (let index = 0; index < length; index += 1) {
    if (previous[offset + index] !== next[index]) return false;
  }
  return true;
}

/**
 * What to write when the console's line list changes from `previous` to
 * `next`. The platform sends a sliding window of the latest lines, so the
 * longest end of `previous` that starts `next` is already on screen; without
 * any overlap the screen is rewritten.
 */
export function consoleUpdate(previous: readonly string[], next: readonly string[]): ConsoleUpdate {
  if (previous.length === 0) return { reset: false, added: next };
  for (let overlap = Math.min(previous.length, next.length); overlap > 0; overlap -= 1) {
    if (endsWithStartOf(previous, next, overlap)) {
      return { reset: false, added: next.slice(overlap) };
    }
  }
  return { reset: true, added: next };
}
