import { useCallback, useEffect, useState } from 'react';

const revealMs = 60000;

/** A revealed SFTP password; it hides itself a minute after it was shown. */
export function useRevealedPassword() {
  // A new object per reveal, so showing the password again restarts the minute.
  const [revealed, setRevealed] = useState<{ value: string } | null>(null);

  useEffect(() => {
    if (!revealed) return;
    const timer = window.setTimeout(() => setRevealed(null), revealMs);
    return () => window.clearTimeout(timer);
  }, [revealed]);

  const reveal = useCallback((value: string) => setRevealed({ value }), []);
  const hide = useCallback(() => setRevealed(null), []);

  return { value: revealed?.value ?? null, reveal, hide };
}
