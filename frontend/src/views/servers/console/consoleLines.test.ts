import { describe, expect, it } from 'vitest';
import { consoleUpdate } from './consoleLines';

describe('consoleUpdate', () => {
  it.each([
    ['first lines', [], ['a', 'b'], false, ['a', 'b']],
    ['nothing new', ['a', 'b'], ['a', 'b'], false, []],
    ['lines appended', ['a', 'b'], ['a', 'b', 'c', 'd'], false, ['c', 'd']],
    ['window slid on', ['a', 'b', 'c'], ['b', 'c', 'd'], false, ['d']],
    ['window slid past old lines only', ['a', 'b', 'c'], ['c'], false, []],
    ['repeated lines keep the longest overlap', ['x', 'x'], ['x', 'x', 'x'], false, ['x']],
    ['a repeating pair', ['a', 'b', 'a', 'b'], ['a', 'b', 'a', 'b', 'a'], false, ['a']],
    ['no overlap rewrites', ['a', 'b'], ['c', 'd'], true, ['c', 'd']],
    ['an inserted line at the top rewrites', ['a', 'b'], ['x', 'a', 'b'], true, ['x', 'a', 'b']],
    ['emptied output clears', ['a'], [], true, []],
    ['nothing before and after', [], [], false, []],
  ])('%s', (_, previous, next, reset, added) => {
    expect(consoleUpdate(previous, next)).toEqual({ reset, added });
  });
});
