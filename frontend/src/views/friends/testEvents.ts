import { act } from '@testing-library/react';

// A stand-in for the bridge's event registry in the view tests: mock
// '../../bridge/runtime' with `runtimeMock`, then `emit` what the native side would.
type Listener = (data: unknown) => void;
const listeners = new Map<string, Listener[]>();

export const runtimeMock = {
  onEvent(name: string, listener: Listener): () => void {
    listeners.set(name, [...(listeners.get(name) ?? []), listener]);
    return () =>
      listeners.set(
        name,
        (listeners.get(name) ?? []).filter((l) => l !== listener),
      );
  },
};

export function emit(name: string, data: unknown): void {
  act(() => {
    for (const listener of listeners.get(name) ?? []) listener(data);
  });
}
