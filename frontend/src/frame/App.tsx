import { useEffect, useLayoutEffect, useState } from 'react';
import { loadClientSettings } from '../bridge/settings';
import { BootScreen } from './BootScreen';
import { FriendsWindowShell } from './FriendsWindowShell';
import { LoginConfirmation } from './LoginConfirmation';
import { LoginScreen } from './LoginScreen';
import { MainFrame } from './MainFrame';
import { applyReducedMotion } from './reducedMotion';
import { useSessionGate } from './useSessionGate';
import { WindowEdges } from './WindowEdges';
import type { GateState, SessionGate } from './sessionGate';
import { readWindowMode, type WindowMode } from './windowMode';

export default function App() {
  const [mode] = useState(readWindowMode);
  const { gate, state } = useSessionGate();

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
        <LoginScreen
          mode={mode}
          pending={state.kind === 'loginPending'}
          error={state.kind === 'loggedOut' ? state.error : undefined}
          onLogin={gate.login}
          onRetry={gate.restore}
        />
      );
    case 'ready': {
      const profile = state.session.profile!;
      if (mode === 'auth') return <LoginConfirmation />;
      if (mode === 'friends') return <FriendsWindowShell profile={profile} />;
      return <MainFrame profile={profile} logout={gate.logout} />;
    }
  }
}
