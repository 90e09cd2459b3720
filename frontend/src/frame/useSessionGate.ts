import { useLayoutEffect, useState, useSyncExternalStore } from 'react';
import { SessionGate, type GateState } from './sessionGate';

export function useSessionGate(): { gate: SessionGate; state: GateState } {
  const [gate] = useState(() => new SessionGate());
  const state = useSyncExternalStore(gate.subscribe, gate.getState);
  // During the first commit rather than after it, so the restore runs while
  // the page lays out and paints its boot screen.
  useLayoutEffect(() => gate.start(), [gate]);
  return { gate, state };
}
