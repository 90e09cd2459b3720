import { lazy } from 'react';
import type { WindowMode } from './windowMode';

// The signed-in faces load their code and styles when a window shows them,
// so the sign-in window parses and styles only its own screens. A window
// starts loading its face at once, while its session is being restored.
const mainFrame = () => import('./MainFrame');
const friendsWindowShell = () => import('./FriendsWindowShell');

export const MainFrame = lazy(() => mainFrame().then((module) => ({ default: module.MainFrame })));
export const FriendsWindowShell = lazy(() =>
  friendsWindowShell().then((module) => ({ default: module.FriendsWindowShell })),
);

/** Starts loading the signed-in face of a window; settles once it is there. */
export function preloadFace(mode: WindowMode): Promise<unknown> {
  if (mode === 'main') return mainFrame();
  if (mode === 'friends') return friendsWindowShell();
  return Promise.resolve();
}
