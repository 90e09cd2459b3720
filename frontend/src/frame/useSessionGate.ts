import { useLayoutEffect, useState, useSyncExternalStore } from 'react';
import { SessionGate, type GateState } from './sessionGate';

/**
 * The window's session gate. A gate handed in has been started by the page
 * and lives as long as the page; otherwise the component starts its own.
 */
export function useSessionGate(started?: SessionGate): { gate: SessionGate; state: GateState } {
  const [gate] = useState(() => started ?? new SessionGate());
  const state = useSyncExternalStore(gate.subscribe, gate.getState);
  // During the first commit rather than after it, so the restore runs while
  // the page lays out and paints its boot screen.
  useLayoutEffect(() => (gate === started ? undefined : gate.start()), [gate, started]);
  return { gate, state };
}
