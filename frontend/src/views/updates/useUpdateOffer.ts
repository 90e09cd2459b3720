import { useCallback, useEffect, useRef, useState } from 'react';
import type { TavonixUpdateManifest } from '../../bridge/generated/records';
import * as UpdateService from '../../bridge/generated/UpdateService';

export const firstCheckDelayMs = 5000;
export const checkIntervalMs = 900_000;

export interface UpdateOffer {
  manifest: TavonixUpdateManifest;
  required: boolean;
}

const sameOffer = (a: UpdateOffer | null, b: UpdateOffer) =>
  a !== null && a.manifest.version === b.manifest.version && a.required === b.required;

/**
 * The release this window offers: checked 5 s after start and then every
 * 15 minutes; a dismissed version stays silent in this window until a newer
 * one appears, unless it has become required. While `hold` is set (the offer
 * is being installed) new answers leave the offer alone. Failed checks are
 * silent.
 */
export function useUpdateOffer(hold: boolean) {
  const [offer, setOffer] = useState<UpdateOffer | null>(null);
  // A dismissal starts the schedule over.
  const [round, setRound] = useState(0);
  const dismissed = useRef<string | null>(null);
  const held = useRef(hold);
  useEffect(() => {
    held.current = hold;
  });

  useEffect(() => {
    let active = true;
    const check = () => {
      UpdateService.Latest().then(
        (result) => {
          const manifest = result.manifest;
          if (!active || held.current || !result.update_available || !manifest) return;
          if (manifest.version === dismissed.current && !result.required) return;
          const next = { manifest, required: result.required };
          setOffer((current) => (sameOffer(current, next) ? current : next));
        },
        () => undefined,
      );
    };
    let interval: number | undefined;
    const first = window.setTimeout(() => {
      check();
      interval = window.setInterval(check, checkIntervalMs);
    }, firstCheckDelayMs);
    return () => {
      active = false;
      window.clearTimeout(first);
      window.clearInterval(interval);
    };
  }, [round]);

  const dismiss = useCallback(() => {
    if (!offer || offer.required) return;
    dismissed.current = offer.manifest.version;
    setOffer(null);
    setRound((current) => current + 1);
  }, [offer]);

  return { offer, dismiss };
}
