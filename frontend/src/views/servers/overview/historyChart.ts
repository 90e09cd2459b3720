import type { GameserverMetricSample } from '../../../bridge/generated/records';

type Sample = Pick<GameserverMetricSample, 'cpu_percent' | 'memory_bytes'>;

/** The two history lines on a 100 × 100 drawing whose y grows downwards. */
export interface HistoryLines {
  x: number[];
  cpu: number[];
  memory: number[];
}

const clampPercent = (value: number) => Math.min(100, Math.max(0, value));

export function historyLines(samples: readonly Sample[]): HistoryLines {
  const last = samples.length - 1;
  // Memory is drawn relative to the window's peak; the floor of 1 keeps an all-zero window flat.
  const peak = samples.reduce((max, sample) => Math.max(max, sample.memory_bytes ?? 0), 1);
  return {
    x: samples.map((_, index) => (last === 0 ? 50 : (index / last) * 100)),
    cpu: samples.map((sample) => 100 - clampPercent(sample.cpu_percent ?? 0)),
    memory: samples.map((sample) => 100 - ((sample.memory_bytes ?? 0) / peak) * 100),
  };
}
