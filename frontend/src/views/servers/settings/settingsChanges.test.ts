import { describe, expect, it } from 'vitest';
import { changedSettings, withSetting, worldChangeAmong } from './settingsChanges';

const document = (settings: Record<string, unknown>) => ({ settings });

describe('changedSettings', () => {
  it.each([
    ['an equal copy has no changes', { a: 1, b: 'x' }, { a: 1, b: 'x' }, {}],
    ['a changed number', { a: 1 }, { a: 2 }, { a: 2 }],
    ['the number 20 typed as 20 is no change', { a: 20 }, { a: 20 }, {}],
    ['the text "20" over the number 20 is a change', { a: 20 }, { a: '20' }, { a: '20' }],
    ['a key the document lacks', {}, { a: false }, { a: false }],
    ['null over an absent key', {}, { a: null }, { a: null }],
    ['equal nested values', { a: { x: [1, 2] } }, { a: { x: [1, 2] } }, {}],
    ['a changed nested value', { a: { x: [1, 2] } }, { a: { x: [2, 1] } }, { a: { x: [2, 1] } }],
    ['a key named like an object method', {}, { constructor: 'x' }, { constructor: 'x' }],
  ])('%s', (_case, stored, working, expected) => {
    expect(changedSettings(working, document(stored))).toEqual(expected);
  });

  it('keeps only the changed keys of a larger copy', () => {
    const stored = { name: 'Alpha', slots: 20, pvp: true };
    expect(changedSettings({ ...stored, slots: 25 }, document(stored))).toEqual({ slots: 25 });
  });
});

describe('withSetting', () => {
  it('sets the value', () => {
    expect(withSetting({ a: 1, b: 2 }, { a: 1, b: 2 }, 'a', 5)).toEqual({ a: 5, b: 2 });
  });

  it('leaves the given copy untouched', () => {
    const working = { a: 1 };
    withSetting(working, working, 'a', 2);
    expect(working).toEqual({ a: 1 });
  });

  it.each([
    ['an absent key is dropped again', {}, {}],
    ['a null value is restored', { motd: null }, { motd: null }],
  ])('emptying a control: %s', (_case, stored, expected) => {
    const edited = withSetting({ ...stored }, stored, 'motd', 'Hallo');
    expect(withSetting(edited, stored, 'motd', '')).toEqual(expected);
  });

  it('stores an empty text over stored text', () => {
    expect(withSetting({ motd: 'Hallo' }, { motd: 'Hallo' }, 'motd', '')).toEqual({ motd: '' });
  });

  it('stores a key named __proto__ as a plain key', () => {
    const next = withSetting({}, {}, '__proto__', 'x');
    expect(Object.keys(next)).toEqual(['__proto__']);
    expect(Object.getPrototypeOf(next)).toBe(Object.prototype);
  });
});

describe('worldChangeAmong', () => {
  const fields = [
    { key: 'seed', world_change: true },
    { key: 'name', world_change: false },
    { key: 'motd', world_change: null },
  ];

  it.each([
    [['seed'], true],
    [['name', 'seed'], true],
    [['name', 'motd'], false],
    [[], false],
    [['other'], false],
  ])('changed %j → %s', (changed, expected) => {
    expect(worldChangeAmong(changed, fields)).toBe(expected);
  });
});
