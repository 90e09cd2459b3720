import { describe, expect, it } from 'vitest';
import { GameserverSettingField } from '../../../bridge/generated/records';
import { settingGroups } from './settingGroups';

const field = (key: string, category: string, advanced: boolean | null = null) =>
  GameserverSettingField.createFrom({ key, category, advanced });

const shape = (fields: GameserverSettingField[]) =>
  settingGroups(fields).map((group) => ({
    name: group.name,
    fields: group.fields.map((entry) => entry.key),
    advanced: group.advanced.map((entry) => entry.key),
  }));

describe('settingGroups', () => {
  it('groups by category in order of first appearance and keeps schema order', () => {
    const fields = [
      field('name', 'Server'),
      field('difficulty', 'Welt'),
      field('slots', 'Server'),
      field('seed', 'Welt'),
    ];
    expect(shape(fields)).toEqual([
      { name: 'Server', fields: ['name', 'slots'], advanced: [] },
      { name: 'Welt', fields: ['difficulty', 'seed'], advanced: [] },
    ]);
  });

  it('puts empty categories under Allgemein, together with an explicit Allgemein', () => {
    expect(
      shape([field('a', ''), field('b', 'Netz'), field('c', 'Allgemein'), field('d', '  ')]),
    ).toEqual([
      { name: 'Allgemein', fields: ['a', 'c', 'd'], advanced: [] },
      { name: 'Netz', fields: ['b'], advanced: [] },
    ]);
  });

  it('sets advanced fields apart, also in a group that has nothing else', () => {
    const fields = [
      field('tick', 'Netz', true),
      field('name', 'Server'),
      field('rate', 'Netz', true),
      field('log', 'Server', true),
    ];
    expect(shape(fields)).toEqual([
      { name: 'Netz', fields: [], advanced: ['tick', 'rate'] },
      { name: 'Server', fields: ['name'], advanced: ['log'] },
    ]);
  });

  it('has no groups without fields', () => {
    expect(settingGroups([])).toEqual([]);
  });
});
