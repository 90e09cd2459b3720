import type { GameserverSettingField } from '../../../bridge/generated/records';
import type { SettingGroup } from './settingGroups';
import { ownValue } from './settingsChanges';
import { SettingField } from './SettingField';

interface SettingGroupSectionProps {
  group: SettingGroup;
  working: Record<string, unknown>;
  changedKeys: readonly string[];
  disabled: boolean;
  onChange: (field: GameserverSettingField, entered: string | boolean) => void;
}

/** One category: its heading, its fields and, folded away, its advanced fields. */
export function SettingGroupSection({
  group,
  working,
  changedKeys,
  disabled,
  onChange,
}: SettingGroupSectionProps) {
  const fieldGrid = (fields: GameserverSettingField[]) => (
    <div className="settings-grid">
      {fields.map((field) => (
        <SettingField
          key={field.key}
          field={field}
          value={ownValue(working, field.key)}
          changed={changedKeys.includes(field.key)}
          disabled={disabled}
          onChange={(entered) => onChange(field, entered)}
        />
      ))}
    </div>
  );

  return (
    <section className="settings-group" aria-label={group.name}>
      <h3 className="settings-group-heading">{group.name}</h3>
      {group.fields.length > 0 && fieldGrid(group.fields)}
      {group.advanced.length > 0 && (
        <details className="settings-advanced">
          <summary>Erweiterte Einstellungen</summary>
          {fieldGrid(group.advanced)}
        </details>
      )}
    </section>
  );
}
