import { AccountProfileUpdate, type AccountProfile } from '../../bridge/generated/records';

export type ProfileFieldKey = 'username' | 'display_name' | 'company_name' | 'phone' | 'locale';

export interface ProfileField {
  key: ProfileFieldKey;
  label: string;
  placeholder: string;
  autoComplete: string;
}

export const profileFields: readonly ProfileField[] = [
  { key: 'username', label: 'Benutzername', placeholder: 'Benutzername', autoComplete: 'username' },
  {
    key: 'display_name',
    label: 'Anzeigename',
    placeholder: 'Anzeigename',
    autoComplete: 'nickname',
  },
  {
    key: 'company_name',
    label: 'Unternehmen',
    placeholder: 'Optional',
    autoComplete: 'organization',
  },
  { key: 'phone', label: 'Telefon', placeholder: 'Optional', autoComplete: 'tel' },
  { key: 'locale', label: 'Sprache', placeholder: 'de-DE', autoComplete: 'off' },
];

const trimmedOrNull = (value: string | null) => value?.trim() || null;

/** The changes to send for an edited profile: each text trimmed, a blank one as null. */
export function profileUpdate(profile: AccountProfile): AccountProfileUpdate {
  return AccountProfileUpdate.createFrom({
    username: trimmedOrNull(profile.username),
    display_name: trimmedOrNull(profile.display_name),
    company_name: trimmedOrNull(profile.company_name),
    phone: trimmedOrNull(profile.phone),
    avatar_url: trimmedOrNull(profile.avatar_url),
    locale: trimmedOrNull(profile.locale),
  });
}
