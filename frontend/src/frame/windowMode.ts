export type WindowMode = 'main' | 'friends' | 'auth';

/** Which face this window shows, from the start address's "window" value. */
export function readWindowMode(search: string = window.location.search): WindowMode {
  const mode = new URLSearchParams(search).get('window');
  return mode === 'friends' || mode === 'auth' ? mode : 'main';
}
