import { Suspense, useEffect, useLayoutEffect, useState } from 'react';
import { windowControls } from '../bridge/runtime';
import { loadClientSettings } from '../bridge/settings';
import { UpdatePrompt } from '../views/updates/UpdatePrompt';
import { BootScreen } from './BootScreen';
import { FriendsWindowShell, MainFrame } from './faces';
import { LoginConfirmation } from './LoginConfirmation';
import { LoginScreen } from './LoginScreen';
import { applyReducedMotion } from './reducedMotion';
import { useSessionGate } from './useSessionGate';
import { WindowEdges } from './WindowEdges';
import type { GateState, SessionGate } from './sessionGate';
import { readWindowMode, type WindowMode } from './windowMode';

// How long the boot screen stands before the window may show it: a quick
// restore goes straight to its window, a slow one shows that Tavonix starts.
const bootScreenShownAfterMs = 1000;

export default function App() {
  const [mode] = useState(readWindowMode);
  const { gate, state } = useSessionGate();
  const booting = state.kind === 'booting';

  // The shell keeps a window it was asked to show hidden until its page says
  // it shows what it is for (ShowsReady below), so no empty or passing window
  // flashes up; a slow restore shows after a second that Tavonix starts.
  useEffect(() => {
    if (!booting) return;
    const timer = window.setTimeout(() => windowControls.ready(), bootScreenShownAfterMs);
    return () => window.clearTimeout(timer);
  }, [booting]);

  // Before the first paint, so the window's size rules apply from the start.
  useLayoutEffect(() => {
    document.body.dataset.window = mode;
  }, [mode]);

  useEffect(() => {
    // Capture phase, so no element can bring the browser's menu back.
    const suppress = (event: Event) => event.preventDefault();
    window.addEventListener('contextmenu', suppress, { capture: true });
    return () => window.removeEventListener('contextmenu', suppress, { capture: true });
  }, []);

  useEffect(() => {
    void loadClientSettings().then((settings) => applyReducedMotion(settings.reducedMotion));
  }, []);

  return (
    <>
      <WindowEdges />
      <WindowFace mode={mode} state={state} gate={gate} />
      {/* Every window offers a newer release by itself, signed in or not. */}
      <UpdatePrompt />
    </>
  );
}

function WindowFace({
  mode,
  state,
  gate,
}: {
  mode: WindowMode;
  state: GateState;
  gate: SessionGate;
}) {
  switch (state.kind) {
    case 'booting':
      return <BootScreen mode={mode} />;
    case 'loginPending':
    case 'loggedOut':
      return (
        <>
          <ShowsReady />
          <LoginScreen
            mode={mode}
            pending={state.kind === 'loginPending'}
            loginURL={state.kind === 'loginPending' ? state.url : undefined}
            error={state.kind === 'loggedOut' ? state.error : undefined}
            sessionLost={state.kind === 'loggedOut' && state.sessionLost}
            onLogin={gate.login}
            onCancel={gate.cancelLogin}
            onRetry={gate.restore}
          />
        </>
      );
    case 'ready': {
      const profile = state.session.profile!;
      // Inside the boundary, the window is ready once the face's code is there.
      return (
        <Suspense fallback={<BootScreen mode={mode} />}>
          <ShowsReady />
          {mode === 'auth' ? (
            <LoginConfirmation />
          ) : mode === 'friends' ? (
            <FriendsWindowShell profile={profile} />
          ) : (
            <MainFrame profile={profile} logout={gate.logout} />
          )}
        </Suspense>
      );
    }
  }
}

/** Tells the shell, once mounted, that the window shows what it is for. */
function ShowsReady() {
  useEffect(() => {
    windowControls.ready();
  }, []);
  return null;
}
