import { useEffect, useState } from 'react';
import type { SystemInfo } from '../../bridge/generated/records';
import * as ShellService from '../../bridge/generated/ShellService';

/** This computer's overview, read once while the dialog is open; a failure leaves it empty. */
export function useSystemInfo(): { info: SystemInfo | null; loading: boolean } {
  const [info, setInfo] = useState<SystemInfo | null>(null);
  const [loading, setLoading] = useState(true);
  useEffect(() => {
    let active = true;
    const read = async () => {
      try {
        const next = await ShellService.GetSystemInfo();
        if (active) setInfo(next);
      } catch {
        // The dialog then shows "Nicht verfügbar" throughout.
      }
      if (active) setLoading(false);
    };
    void read();
    return () => {
      active = false;
    };
  }, []);
  return { info, loading };
}
