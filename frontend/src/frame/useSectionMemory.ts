import { useCallback, useEffect, useRef, useState } from 'react';
import { loadClientSettings, readClientSettings, saveClientSettings } from '../bridge/settings';
import { applyReducedMotion } from './reducedMotion';
import { isSectionId, type SectionId } from './sections';

/**
 * The visible section, restored from the settings at start and remembered on
 * every change after that. Changes made before the settings were read are not
 * saved, so they cannot overwrite the stored section; nor are changes while
 * the settings file cannot be read, which only a save by the user replaces.
 */
export function useSectionMemory(): [SectionId, (section: SectionId) => void] {
  const [section, setSection] = useState<SectionId>('home');
  const restored = useRef(false);
  // Saves run one after another so the last change is the one that stays.
  const saving = useRef<Promise<void>>(Promise.resolve());

  useEffect(() => {
    let active = true;
    void loadClientSettings().then((settings) => {
      if (!active) return;
      applyReducedMotion(settings.reducedMotion);
      if (isSectionId(settings.lastSection)) setSection(settings.lastSection);
      restored.current = true;
    });
    return () => {
      active = false;
    };
  }, []);

  const changeSection = useCallback((next: SectionId) => {
    setSection(next);
    if (!restored.current) return;
    saving.current = saving.current.then(async () => {
      const { settings, readable } = await readClientSettings();
      if (!readable) return;
      settings.lastSection = next;
      await saveClientSettings(settings);
    });
  }, []);

  return [section, changeSection];
}
