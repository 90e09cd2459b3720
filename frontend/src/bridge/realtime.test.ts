import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RealtimeSnapshot, RealtimeStatus } from './generated/records';
import * as RealtimeService from './generated/RealtimeService';
import { realtimeStateLabel, useRealtimeSync } from './realtime';
import { onEvent } from './runtime';

vi.mock('./generated/RealtimeService', () => ({
  Start: vi.fn(),
  Stop: vi.fn(),
  Snapshot: vi.fn(),
  Status: vi.fn(),
}));

const listeners = new Map<string, ((data: unknown) => void)[]>();
const steps: string[] = [];

vi.mock('./runtime', () => ({
  onEvent: vi.fn((name: string, listener: (data: unknown) => void) => {
    steps.push(`listen ${name}`);
    listeners.set(name, [...(listeners.get(name) ?? []), listener]);
    return () =>
      listeners.set(
        name,
        (listeners.get(name) ?? []).filter((l) => l !== listener),
      );
  }),
}));

const service = vi.mocked(RealtimeService);

function emit(name: string, data: unknown) {
  for (const listener of listeners.get(name) ?? []) listener(data);
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const snapshot = RealtimeSnapshot.createFrom({
  self_presence: { status: 'online' },
  generated_at: 'g1',
});
const status = RealtimeStatus.createFrom({
  state: 'connected',
  sequence: 4,
  updated_at: '2026-12-13T10:00:00Z',
});

beforeEach(() => {
  vi.useFakeTimers({ now: new Date('2026-12-13T09:00:00Z'), toFake: ['Date'] });
  listeners.clear();
  steps.length = 0;
  const step = (name: string) => async () => {
    steps.push(name);
  };
  service.Start.mockReset().mockImplementation(step('Start'));
  service.Stop.mockReset().mockImplementation(step('Stop'));
  service.Snapshot.mockReset().mockImplementation(async () => {
    steps.push('Snapshot');
    return snapshot;
  });
  service.Status.mockReset().mockImplementation(async () => {
    steps.push('Status');
    return status;
  });
});

afterEach(() => {
  vi.useRealTimers();
});

describe('useRealtimeSync', () => {
  it('listens first, starts, then reads snapshot and status together', async () => {
    const started = deferred<void>();
    service.Start.mockImplementation(() => {
      steps.push('Start');
      return started.promise;
    });
    const onSnapshot = vi.fn();
    const { result } = renderHook(() => useRealtimeSync(onSnapshot));

    expect(result.current).toEqual({
      state: 'connecting',
      sequence: 0,
      updated_at: '2026-12-13T09:00:00.000Z',
    });
    expect(steps).toEqual([
      'listen tavonix:realtime:snapshot',
      'listen tavonix:realtime:status',
      'Start',
    ]);

    await act(async () => started.resolve());
    expect(steps.slice(3)).toEqual(['Snapshot', 'Status']);
    expect(onSnapshot).toHaveBeenCalledWith(snapshot);
    expect(result.current).toEqual(status);
    expect(service.Stop).not.toHaveBeenCalled();
  });

  it('follows the events and ignores a failed snapshot or status', async () => {
    service.Snapshot.mockRejectedValue(new Error('AUTH_REQUIRED'));
    service.Status.mockRejectedValue(new Error('boom'));
    const onSnapshot = vi.fn();
    const { result } = renderHook(() => useRealtimeSync(onSnapshot));
    await act(async () => undefined);

    expect(onSnapshot).not.toHaveBeenCalled();
    expect(result.current.state).toBe('connecting');

    act(() => {
      emit('tavonix:realtime:snapshot', {
        sequence: 5,
        trigger_type: 'presence',
        snapshot,
        received_at: 'r',
      });
      emit('tavonix:realtime:status', { state: 'polling', sequence: 5, updated_at: 'u' });
    });
    expect(onSnapshot).toHaveBeenCalledWith(snapshot);
    expect(result.current).toEqual({ state: 'polling', sequence: 5, updated_at: 'u' });
  });

  it('keeps the held state when a status only renews sequence and time', async () => {
    const { result } = renderHook(() => useRealtimeSync(vi.fn()));
    await act(async () => undefined);
    const held = result.current;

    act(() => emit('tavonix:realtime:status', { ...status, sequence: 9, updated_at: 'later' }));
    expect(result.current).toBe(held);

    act(() => emit('tavonix:realtime:status', { ...status, last_error: 'stream: EOF' }));
    expect(result.current).toEqual({ ...status, last_error: 'stream: EOF' });
  });

  it('shows retrying when Start fails', async () => {
    service.Start.mockRejectedValue(new Error('AUTH_REQUIRED'));
    const { result } = renderHook(() => useRealtimeSync(vi.fn()));
    await act(async () => undefined);

    expect(result.current).toEqual({
      state: 'retrying',
      sequence: 0,
      updated_at: '2026-12-13T09:00:00.000Z',
    });
  });

  it('drops results and events after unmount and never stops the service', async () => {
    const reading = deferred<RealtimeSnapshot>();
    service.Snapshot.mockReturnValue(reading.promise);
    const onSnapshot = vi.fn();
    const { unmount } = renderHook(() => useRealtimeSync(onSnapshot));
    await act(async () => undefined);

    unmount();
    await act(async () => reading.resolve(snapshot));
    emit('tavonix:realtime:snapshot', { snapshot });

    expect(onSnapshot).not.toHaveBeenCalled();
    expect(listeners.get('tavonix:realtime:snapshot')).toEqual([]);
    expect(listeners.get('tavonix:realtime:status')).toEqual([]);
    expect(service.Stop).not.toHaveBeenCalled();
  });

  it('hands snapshots to the callback of the latest render', async () => {
    const first = vi.fn();
    const second = vi.fn();
    const { rerender } = renderHook(({ callback }) => useRealtimeSync(callback), {
      initialProps: { callback: first },
    });
    await act(async () => undefined);
    rerender({ callback: second });

    act(() => emit('tavonix:realtime:snapshot', { snapshot }));
    expect(second).toHaveBeenCalledWith(snapshot);
    expect(first).toHaveBeenCalledTimes(1);
    expect(vi.mocked(onEvent)).toHaveBeenCalledTimes(2);
  });
});

describe('realtimeStateLabel', () => {
  it.each([
    ['connected', 'Live'],
    ['polling', 'Aktuell'],
    ['retrying', 'Verbindung gestört'],
    ['connecting', 'Verbinden …'],
    ['stopped', 'Verbinden …'],
    ['toString', 'Verbinden …'],
  ])('%s → %s', (state, label) => {
    expect(realtimeStateLabel(state)).toBe(label);
  });
});
