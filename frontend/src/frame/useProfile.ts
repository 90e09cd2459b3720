import { useEffect, useState } from 'react';
import type { AccountProfile } from '../bridge/generated/records';
import { onEvent } from '../bridge/runtime';

/** The signed-in profile, replaced whenever the account reports a change. */
export function useProfile(initial: AccountProfile) {
  const [profile, setProfile] = useState(initial);
  useEffect(
    () => onEvent('tavonix:account:profile-changed', (data) => setProfile(data as AccountProfile)),
    [],
  );
  return [profile, setProfile] as const;
}
