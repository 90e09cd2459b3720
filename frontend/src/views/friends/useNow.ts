import { useEffect, useState } from 'react';

const tickMs = 30_000;

/** The current time, renewed every half minute so "vor … Min." labels move on. */
export function useNow(): number {
  const [now, setNow] = useState(Date.now);
  useEffect(() => {
    const timer = window.setInterval(() => setNow(Date.now()), tickMs);
    return () => window.clearInterval(timer);
  }, []);
  return now;
}
