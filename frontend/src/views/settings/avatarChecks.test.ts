import { describe, expect, it } from 'vitest';
import {
  avatarDimensionsProblem,
  avatarDimensionsText,
  avatarFileProblem,
  avatarSizeText,
  avatarTypeText,
} from './avatarChecks';

const MiB = 1024 * 1024;

describe('avatarFileProblem', () => {
  it.each([
    ['image/png', 120_000, null],
    ['image/jpeg', 5 * MiB, null],
    ['image/png', 5 * MiB + 1, avatarSizeText],
    ['image/png', 6 * MiB, avatarSizeText],
    ['image/gif', 2_000, avatarTypeText],
    ['image/webp', 2_000, avatarTypeText],
    ['image/jpg', 2_000, avatarTypeText],
    ['', 2_000, avatarTypeText],
    ['image/gif', 6 * MiB, avatarTypeText],
  ])('%s of %d bytes → %s', (type, size, problem) => {
    expect(avatarFileProblem({ type, size })).toBe(problem);
  });
});

describe('avatarDimensionsProblem', () => {
  it.each([
    [32, 32, null],
    [4096, 4096, null],
    [256, 64, null],
    [31, 100, avatarDimensionsText],
    [100, 31, avatarDimensionsText],
    [4097, 100, avatarDimensionsText],
    [100, 4097, avatarDimensionsText],
    [0, 0, avatarDimensionsText],
  ])('%d × %d → %s', (width, height, problem) => {
    expect(avatarDimensionsProblem(width, height)).toBe(problem);
  });
});
