import type {
  GameserverSettingField,
  GameserverSettingsDocument,
} from '../../../bridge/generated/records';

type Settings = Record<string, unknown>;

/** A key's own value; keys like "constructor" must not reach the prototype. */
export function ownValue(settings: Settings, key: string): unknown {
  return Object.hasOwn(settings, key) ? settings[key] : undefined;
}

/** The working copy's values whose JSON differs from the document's. */
export function changedSettings(
  working: Settings,
  document: Pick<GameserverSettingsDocument, 'settings'>,
): Settings {
  return Object.fromEntries(
    Object.entries(working).filter(
      ([key, value]) => JSON.stringify(value) !== JSON.stringify(ownValue(document.settings, key)),
    ),
  );
}

/**
 * The working copy with one value set. Emptying a control whose stored value
 * is absent or null restores the stored state: the control shows both as
 * empty, so setting it back must not leave a change behind.
 */
export function withSetting(
  working: Settings,
  stored: Settings,
  key: string,
  value: unknown,
): Settings {
  const storedValue = ownValue(stored, key);
  if (value !== '' || (storedValue !== undefined && storedValue !== null)) {
    return { ...working, [key]: value };
  }
  if (Object.hasOwn(stored, key)) return { ...working, [key]: storedValue };
  const next = { ...working };
  delete next[key];
  return next;
}

/** Whether a field that changes the game world is among the changed keys. */
export function worldChangeAmong(
  changedKeys: readonly string[],
  fields: readonly Pick<GameserverSettingField, 'key' | 'world_change'>[],
): boolean {
  return fields.some((field) => field.world_change === true && changedKeys.includes(field.key));
}
