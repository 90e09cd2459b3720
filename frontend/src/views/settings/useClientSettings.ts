import { useCallback, useEffect, useRef, useState } from 'react';
import { ClientSettings } from '../../bridge/generated/records';
import { defaultClientSettings } from '../../bridge/settings';
import { applyReducedMotion } from '../../frame/reducedMotion';
import type { PreferenceKey } from './clientPreferences';
import { readClientSettings } from '../../bridge/settings';
import { storePreference } from './clientSettingsStore';

/** The client's preferences: read once, every change stored at once. */
export function useClientSettings() {
  const [settings, setSettings] = useState(defaultClientSettings);
  const [loaded, setLoaded] = useState(false);
  const [unreadable, setUnreadable] = useState(false);
  const active = useRef(true);
  // Changes are stored one after another, so the last one is the one that stays.
  const storing = useRef<Promise<void>>(Promise.resolve());

  useEffect(() => {
    active.current = true;
    void readClientSettings().then((read) => {
      if (!active.current) return;
      setSettings(read.settings);
      setUnreadable(!read.readable);
      setLoaded(true);
    });
    return () => {
      active.current = false;
    };
  }, []);

  const change = useCallback(
    (key: PreferenceKey, value: boolean) => {
      if (!loaded) return;
      setSettings((current) => ClientSettings.createFrom({ ...current, [key]: value }));
      if (key === 'reducedMotion') applyReducedMotion(value);
      storing.current = storing.current.then(async () => {
        const readable = await storePreference(key, value);
        if (active.current && readable) setUnreadable(false);
      });
    },
    [loaded],
  );

  return { settings, loaded, unreadable, change };
}
