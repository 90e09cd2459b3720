import { describe, expect, it } from 'vitest';
import { ClientSettings } from '../../bridge/generated/records';
import { defaultClientSettings } from '../../bridge/settings';
import {
  generalPreferences,
  notificationPreferences,
  preferenceDisabled,
  preferenceOn,
  type PreferenceKey,
} from './clientPreferences';

// Values as they may arrive from a hand-edited settings file.
const settingsWith = (fields: Record<string, unknown>) =>
  ClientSettings.createFrom({ ...defaultClientSettings(), ...fields });

describe('preferenceOn', () => {
  it.each<[PreferenceKey, unknown, boolean]>([
    ['closeToTray', true, true],
    ['closeToTray', false, false],
    ['closeToTray', null, true],
    ['closeToTray', 'nein', true],
    ['notifyFriendOnline', undefined, true],
    ['notifyFriendOnline', false, false],
    ['startMinimised', true, true],
    ['startMinimised', false, false],
    ['startMinimised', null, false],
    ['reducedMotion', 'true', false],
    ['reducedMotion', true, true],
  ])('%s holding %j → %s', (key, value, on) => {
    expect(preferenceOn(settingsWith({ [key]: value }), key)).toBe(on);
  });
});

describe('preferenceDisabled', () => {
  const all = [...generalPreferences, ...notificationPreferences];

  it('locks the five notification switches, and only those, while desktop notifications are off', () => {
    const off = settingsWith({ desktopNotifications: false });
    expect(all.filter((p) => preferenceDisabled(off, p)).map((p) => p.key)).toEqual([
      'notifyBackend',
      'notifyFriendRequests',
      'notifyFriendOnline',
      'notifyFriendGame',
      'notifyDirectMessages',
    ]);
  });

  it('locks nothing while desktop notifications are on', () => {
    const on = settingsWith({ desktopNotifications: true });
    expect(all.filter((p) => preferenceDisabled(on, p))).toEqual([]);
  });
});
