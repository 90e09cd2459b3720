type Nullable<T> = T | null | undefined;

export interface NamedProfile {
  display_name?: Nullable<string>;
  username?: Nullable<string>;
  email?: Nullable<string>;
}

export interface NamedUser {
  display_name?: Nullable<string>;
  username?: Nullable<string>;
}

/** The name the signed-in account goes by. */
export function profileName(profile: NamedProfile): string {
  return profile.display_name?.trim() || profile.username?.trim() || profile.email || '';
}

/** The name of any other user, with a neutral stand-in when none is known. */
export function userName(user: NamedUser): string {
  return user.display_name?.trim() || user.username?.trim() || 'Halvenkor Nutzer';
}
