import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNow } from './useNow';

let hidden = false;

beforeEach(() => {
  hidden = false;
  vi.useFakeTimers({ now: new Date('2026-12-13T09:00:00Z') });
  vi.spyOn(document, 'hidden', 'get').mockImplementation(() => hidden);
});

afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe('useNow', () => {
  it('moves on every half minute while the window is shown', () => {
    const { result } = renderHook(() => useNow());
    const start = result.current;
    act(() => vi.advanceTimersByTime(30_000));
    expect(result.current).toBe(start + 30_000);
  });

  it('stands still while hidden and catches up when shown again', () => {
    const { result } = renderHook(() => useNow());
    const start = result.current;
    hidden = true;
    act(() => vi.advanceTimersByTime(90_000));
    expect(result.current).toBe(start);

    hidden = false;
    act(() => document.dispatchEvent(new Event('visibilitychange')));
    expect(result.current).toBe(start + 90_000);
  });
});
