import { useEffect, useState } from 'react';

const tickMs = 30_000;

/**
 * The current time, renewed every half minute so "vor … Min." labels move on.
 * A hidden window skips the renewals and catches up when it is shown again.
 */
export function useNow(): number {
  const [now, setNow] = useState(Date.now);
  useEffect(() => {
    const tick = () => {
      if (!document.hidden) setNow(Date.now());
    };
    const timer = window.setInterval(tick, tickMs);
    document.addEventListener('visibilitychange', tick);
    return () => {
      window.clearInterval(timer);
      document.removeEventListener('visibilitychange', tick);
    };
  }, []);
  return now;
}
