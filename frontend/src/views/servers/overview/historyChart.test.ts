import { describe, expect, it } from 'vitest';
import { historyLines } from './historyChart';

const sample = (cpu_percent: number | null, memory_bytes: number | null) => ({
  cpu_percent,
  memory_bytes,
});

describe('historyLines', () => {
  it.each([
    ['no samples', [], { x: [], cpu: [], memory: [] }],
    ['one sample sits in the middle', [sample(25, 512)], { x: [50], cpu: [75], memory: [0] }],
    [
      'x spreads evenly, memory is relative to the peak',
      [sample(10, 256), sample(50, 1024), sample(90, 512)],
      { x: [0, 50, 100], cpu: [90, 50, 10], memory: [75, 0, 50] },
    ],
    [
      'cpu is clamped to 0..100',
      [sample(-20, 1), sample(180, 1)],
      { x: [0, 100], cpu: [100, 0], memory: [0, 0] },
    ],
    [
      'absent values count as 0',
      [sample(null, null), sample(40, 200)],
      { x: [0, 100], cpu: [100, 60], memory: [100, 0] },
    ],
    [
      'all memory absent lies on the floor',
      [sample(5, null), sample(5, null)],
      { x: [0, 100], cpu: [95, 95], memory: [100, 100] },
    ],
    [
      'a peak below 1 byte is raised to 1',
      [sample(0, 0), sample(0, 0.5)],
      { x: [0, 100], cpu: [100, 100], memory: [100, 50] },
    ],
  ])('%s', (_, samples, lines) => {
    expect(historyLines(samples)).toEqual(lines);
  });
});
