import { describe, expect, it } from 'vitest';
import { sortFileItems } from './fileOrder';

const entry = (name: string, directory = false) => ({ name, directory });
const names = (items: { name: string }[]) => items.map((item) => item.name);

describe('sortFileItems', () => {
  it.each([
    [
      'folders before files',
      [entry('a.txt'), entry('world', true), entry('b.txt'), entry('plugins', true)],
      ['plugins', 'world', 'a.txt', 'b.txt'],
    ],
    ['case ignored', [entry('b.txt'), entry('A.txt'), entry('c.txt')], ['A.txt', 'b.txt', 'c.txt']],
    [
      'umlauts beside their base letter',
      [entry('zeta'), entry('Übersicht'), entry('ubuntu'), entry('apfel'), entry('Äpfel2')],
      ['apfel', 'Äpfel2', 'Übersicht', 'ubuntu', 'zeta'],
    ],
    ['an empty list', [], []],
  ])('%s', (_, items, expected) => {
    expect(names(sortFileItems(items))).toEqual(expected);
  });

  it('leaves the given list as it was', () => {
    const items = [entry('b'), entry('a')];
    sortFileItems(items);
    expect(names(items)).toEqual(['b', 'a']);
  });
});
