import { describe, expect, it } from 'vitest';
import { breadcrumbText, joinPath, parentPath } from './filePaths';

describe('joinPath', () => {
  it.each([
    ['', 'a.txt', 'a.txt'],
    ['cfg', 'a.txt', 'cfg/a.txt'],
    ['a/b', 'c', 'a/b/c'],
    ['cfg/', 'a.txt', 'cfg/a.txt'],
  ])('%j and %j give %j', (folder, name, expected) => {
    expect(joinPath(folder, name)).toBe(expected);
  });
});

describe('parentPath', () => {
  it.each([
    ['a/b/c', 'a/b'],
    ['a', ''],
    ['', ''],
    ['a//b/', 'a'],
  ])('%j lies in %j', (path, expected) => {
    expect(parentPath(path)).toBe(expected);
  });
});

describe('breadcrumbText', () => {
  it.each([
    ['server', '', '/server'],
    ['server', 'plugins', '/server/plugins'],
    ['config', 'a/b', '/config/a/b'],
  ])('root %j at %j reads %j', (root, path, expected) => {
    expect(breadcrumbText(root, path)).toBe(expected);
  });
});
