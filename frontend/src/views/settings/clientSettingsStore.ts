import { ClientSettings } from '../../bridge/generated/records';
import { readClientSettings, saveClientSettings } from '../../bridge/settings';
import type { PreferenceKey } from './clientPreferences';

/**
 * Stores one preference over what is stored now, so that what others keep in
 * the same record (the last section) is not overwritten with an older copy.
 * Tells whether the settings file is readable afterwards.
 */
export async function storePreference(key: PreferenceKey, value: boolean): Promise<boolean> {
  const { settings } = await readClientSettings();
  await saveClientSettings(ClientSettings.createFrom({ ...settings, [key]: value }));
  return (await readClientSettings()).readable;
}
