import { describe, expect, it } from 'vitest';
import {
  RateMeter,
  progressAmountText,
  progressPercent,
  readProgressReport,
} from './downloadProgress';

const MiB = 1024 * 1024;

describe('readProgressReport', () => {
  it.each([
    [
      { phase: 'download', received_bytes: 10, total_bytes: 100 },
      { phase: 'download', receivedBytes: 10, totalBytes: 100 },
    ],
    [
      { phase: 'verify', received_bytes: 100, total_bytes: 100, extra: true },
      { phase: 'verify', receivedBytes: 100, totalBytes: 100 },
    ],
    [{ phase: 'install', received_bytes: 1, total_bytes: 2 }, null],
    [{ phase: 'download', received_bytes: -1, total_bytes: 2 }, null],
    [{ phase: 'download', received_bytes: '1', total_bytes: 2 }, null],
    [{ phase: 'download', received_bytes: 1 }, null],
    [null, null],
    ['download', null],
  ])('%j → %j', (data, report) => {
    expect(readProgressReport(data)).toEqual(report);
  });
});

describe('RateMeter', () => {
  it('tells no rate before a quarter second has passed', () => {
    const meter = new RateMeter();
    expect(meter.add(0, 0)).toBeNull();
    expect(meter.add(200, 2 * MiB)).toBeNull();
    expect(meter.add(500, 3 * MiB)).toBe(6 * MiB);
  });

  it('follows the last few seconds rather than the whole average', () => {
    const meter = new RateMeter();
    meter.add(0, 0);
    // 10 s at 1 MiB/s, then 4 s at 4 MiB/s.
    for (let second = 1; second <= 10; second += 1) meter.add(second * 1000, second * MiB);
    let rate: number | null = null;
    for (let second = 1; second <= 4; second += 1) {
      rate = meter.add(10_000 + second * 1000, 10 * MiB + second * 4 * MiB);
    }
    expect(rate).toBe(4 * MiB);
  });

  it('starts over when a report has fewer bytes than the last', () => {
    const meter = new RateMeter();
    meter.add(0, 0);
    meter.add(1000, 50 * MiB);
    expect(meter.add(1100, 0)).toBeNull();
    expect(meter.add(2100, MiB)).toBe(MiB);
  });
});

describe('progress texts', () => {
  it.each([
    [0, 0, 0],
    [0, 100, 0],
    [99, 100, 99],
    [100, 100, 100],
    [150, 100, 100],
  ])('%s of %s bytes is %s %%', (receivedBytes, totalBytes, percent) => {
    expect(progressPercent({ phase: 'download', receivedBytes, totalBytes })).toBe(percent);
  });

  it.each([
    ['download', 3.2 * MiB, 1.44 * MiB, '3.2 MiB von 12.0 MiB · 1.4 MiB/s'],
    ['download', 0, null, '0.0 MiB von 12.0 MiB'],
    ['verify', 12 * MiB, 2 * MiB, '12.0 MiB von 12.0 MiB'],
  ] as const)('%s at %s bytes, %s bytes/s: %s', (phase, receivedBytes, bytesPerSecond, text) => {
    expect(progressAmountText({ phase, receivedBytes, totalBytes: 12 * MiB, bytesPerSecond })).toBe(
      text,
    );
  });
});
