import { describe, expect, it } from 'vitest';
import { settingValue } from './settingValue';

describe('settingValue', () => {
  it.each([
    ['a checkbox state stays as it is', true, 'text', 'x', true],
    ['false stays false', false, 'number', 3, false],
    ['a number field stores a number', '25', 'number', 20, 25],
    ['a range field stores a number', '0.5', 'range', null, 0.5],
    ['a text field over a stored number stores a number', '25', 'text', 20, 25],
    ['text that is no number stays text', '12a', 'text', 20, '12a'],
    ['an infinite number stays text', 'Infinity', 'number', 1, 'Infinity'],
    ['a blank numeric field stays blank, not 0', '', 'number', 20, ''],
    ['white space in a numeric field stays as typed', '  ', 'range', 20, '  '],
    ['a text field over stored text stores text', '25', 'text', 'abc', '25'],
    ['a select over a stored number stores a number', '3', 'select', 2, 3],
    ['a select over stored text stores text', '3', 'select', 'normal', '3'],
  ])('%s', (_case, entered, input, stored, expected) => {
    expect(settingValue(entered, { input }, stored)).toStrictEqual(expected);
  });
});
