import { describe, expect, it } from 'vitest';
import { settingControl, settingText } from './settingControl';

const field = (overrides: Record<string, unknown> = {}) => ({
  input: 'text',
  options: null as unknown,
  min: null as unknown,
  max: null as unknown,
  ...overrides,
});

describe('settingText', () => {
  it.each([
    [undefined, ''],
    [null, ''],
    ['abc', 'abc'],
    [20, '20'],
    [false, 'false'],
    [{ a: 1 }, '{"a":1}'],
  ])('%j shows as %j', (value, text) => {
    expect(settingText(value)).toBe(text);
  });
});

describe('settingControl', () => {
  it.each([
    ['input checkbox with a truthy value', field({ input: 'checkbox' }), 'yes', true],
    ['input checkbox without a value', field({ input: 'checkbox' }), undefined, false],
    ['a boolean value of a text field', field(), true, true],
    ['a boolean value wins over options', field({ options: ['a'] }), false, false],
  ])('%s is a checkbox', (_case, given, value, checked) => {
    expect(settingControl(given, value)).toEqual({ kind: 'checkbox', checked });
  });

  it('turns the array elements that are texts, numbers or booleans into entries', () => {
    const given = field({ input: 'number', options: ['easy', 2, true, null, { x: 1 }, ['y']] });
    expect(settingControl(given, 2)).toEqual({
      kind: 'choice',
      text: '2',
      entries: ['easy', '2', 'true'],
    });
  });

  it('keeps a value outside the options visible as its own first entry', () => {
    expect(settingControl(field({ options: ['a', 'b'] }), 'c')).toMatchObject({
      text: 'c',
      entries: ['c', 'a', 'b'],
    });
    expect(settingControl(field({ options: ['a'] }), null)).toMatchObject({ entries: ['', 'a'] });
  });

  it('lists repeated options once', () => {
    expect(settingControl(field({ options: ['1', 1, 'a'] }), '1')).toMatchObject({
      entries: ['1', 'a'],
    });
  });

  it.each([
    ['number', { input: 'number' }, 'number'],
    ['range', { input: 'range' }, 'number'],
    ['text', { input: 'text' }, 'text'],
    ['an unknown input', { input: 'slider' }, 'text'],
    ['options given as an object', { input: 'text', options: { a: 'A' } }, 'text'],
    [
      'options given as an object on a number field',
      { input: 'number', options: { a: 1 } },
      'number',
    ],
    ['options given as text', { options: 'a,b' }, 'text'],
  ])('%s gives a %s input', (_case, overrides, kind) => {
    expect(settingControl(field(overrides), 20).kind).toBe(kind);
  });

  it('applies min and max only when they are numbers', () => {
    expect(settingControl(field({ input: 'number', min: 1, max: 64 }), 8)).toEqual({
      kind: 'number',
      text: '8',
      min: 1,
      max: 64,
    });
    expect(settingControl(field({ input: 'range', min: '1', max: null }), null)).toEqual({
      kind: 'number',
      text: '',
      min: undefined,
      max: undefined,
    });
  });
});
