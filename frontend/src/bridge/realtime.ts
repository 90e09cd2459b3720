import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { RealtimeSnapshot, RealtimeUpdate } from './generated/records';
import * as RealtimeService from './generated/RealtimeService';
import { onEvent } from './runtime';

// The realtime status as the UI keeps it.
export interface RealtimeState {
  state: string;
  sequence: number;
  updated_at: string;
  last_error?: string | null;
}

function connecting(): RealtimeState {
  return { state: 'connecting', sequence: 0, updated_at: new Date().toISOString() };
}

// A quiet connection reports the same state every few seconds with only a new
// sequence and time, which nothing shows; keeping the held state then spares
// the owner a render.
function followed(held: RealtimeState, next: RealtimeState): RealtimeState {
  const same = held.state === next.state && (held.last_error ?? null) === (next.last_error ?? null);
  return same ? held : next;
}

// Subscribes the component to realtime updates while it is mounted: the
// snapshot callback gets every snapshot, the returned state follows the
// status. It never stops the service; only logging out does.
export function useRealtimeSync(onSnapshot: (snapshot: RealtimeSnapshot) => void): RealtimeState {
  const [state, setState] = useState<RealtimeState>(connecting);
  // Read when a snapshot arrives, so the owner may pass a new callback each render.
  const callback = useRef(onSnapshot);
  useLayoutEffect(() => {
    callback.current = onSnapshot;
  });

  useEffect(() => {
    let active = true;
    const offSnapshot = onEvent('tavonix:realtime:snapshot', (data) => {
      if (active) callback.current((data as RealtimeUpdate).snapshot);
    });
    const offStatus = onEvent('tavonix:realtime:status', (data) => {
      if (active) setState((held) => followed(held, data as RealtimeState));
    });

    const start = async () => {
      try {
        await RealtimeService.Start();
      } catch {
        if (active) {
          setState({ state: 'retrying', sequence: 0, updated_at: new Date().toISOString() });
        }
        return;
      }
      const [snapshot, status] = await Promise.allSettled([
        RealtimeService.Snapshot(),
        RealtimeService.Status(),
      ]);
      if (!active) return;
      if (snapshot.status === 'fulfilled') callback.current(snapshot.value);
      if (status.status === 'fulfilled') setState(status.value);
    };
    void start();

    return () => {
      active = false;
      offSnapshot();
      offStatus();
    };
  }, []);

  return state;
}

const labels: Record<string, string> = {
  connected: 'Live',
  polling: 'Aktuell',
  retrying: 'Verbindung gestört',
};

export function realtimeStateLabel(state: string): string {
  return Object.hasOwn(labels, state) ? labels[state] : 'Verbinden …';
}
