import { useEffect, useState, useSyncExternalStore } from 'react';
import { SessionGate, type GateState } from './sessionGate';

export function useSessionGate(): { gate: SessionGate; state: GateState } {
  const [gate] = useState(() => new SessionGate());
  const state = useSyncExternalStore(gate.subscribe, gate.getState);
  useEffect(() => gate.start(), [gate]);
  return { gate, state };
}
