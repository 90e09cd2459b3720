// Tooltips of the controls for what the platform does not offer yet.
export const joinUnavailableText = 'Direktes Beitreten zu Freunden ist noch nicht verfügbar.';
export const voiceUnavailableText = 'Chorvane wird in einer kommenden Version freigeschaltet';
export const profileUnavailableText =
  'Profile anderer Nutzer können derzeit noch nicht geöffnet werden';
export const favouritesUnavailableText = 'Favoriten sind derzeit noch nicht verfügbar.';
