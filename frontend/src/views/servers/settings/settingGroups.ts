import type { GameserverSettingField } from '../../../bridge/generated/records';

export interface SettingGroup {
  name: string;
  fields: GameserverSettingField[];
  /** Fields marked advanced, shown folded away under the group's other fields. */
  advanced: GameserverSettingField[];
}

const defaultCategory = 'Allgemein';

/** One group per category in order of first appearance, fields in schema order. */
export function settingGroups(fields: readonly GameserverSettingField[]): SettingGroup[] {
  const groups = new Map<string, SettingGroup>();
  for (const field of fields) {
    const name = field.category.trim() === '' ? defaultCategory : field.category;
    let group = groups.get(name);
    if (!group) {
      group = { name, fields: [], advanced: [] };
      groups.set(name, group);
    }
    (field.advanced === true ? group.advanced : group.fields).push(field);
  }
  return [...groups.values()];
}
