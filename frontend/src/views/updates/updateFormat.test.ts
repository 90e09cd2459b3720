import { describe, expect, it } from 'vitest';
import { architectureLabel, formatMiB, platformLabel } from './updateFormat';

const MiB = 1024 * 1024;

describe('formatMiB', () => {
  it.each([
    [12.34 * MiB, '12.3 MiB', '12.3 MiB'],
    [99.94 * MiB, '99.9 MiB', '99.9 MiB'],
    [100 * MiB, '100 MiB', '100 MiB'],
    [512 * MiB, '512 MiB', '512 MiB'],
    [1, '0.0 MiB', '0.0 MiB'],
    [0, '—', '0.0 MiB'],
    [-MiB, '—', '-1.0 MiB'],
    [Number.NaN, '—', '—'],
    [Number.POSITIVE_INFINITY, '—', '—'],
  ])('%s bytes: panel %s, prompt %s', (bytes, panel, prompt) => {
    expect(formatMiB(bytes, { positiveOnly: true })).toBe(panel);
    expect(formatMiB(bytes)).toBe(prompt);
  });
});

describe('platformLabel and architectureLabel', () => {
  it.each([
    ['windows', 'Windows'],
    ['linux', 'Linux'],
    ['macos', 'macOS'],
    ['Linux', 'Linux'],
    ['freebsd', 'freebsd'],
    ['constructor', 'constructor'],
  ])('platform %s → %s', (platform, label) => {
    expect(platformLabel(platform)).toBe(label);
  });

  it.each([
    ['amd64', '64-Bit (x86-64)'],
    ['arm64', '64-Bit (ARM)'],
    ['universal', 'Universal'],
    ['riscv64', 'riscv64'],
  ])('architecture %s → %s', (architecture, label) => {
    expect(architectureLabel(architecture)).toBe(label);
  });
});
