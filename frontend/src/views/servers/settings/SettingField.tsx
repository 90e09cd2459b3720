import { useId } from 'react';
import type { GameserverSettingField } from '../../../bridge/generated/records';
import { settingControl, type SettingControl } from './settingControl';

interface SettingFieldProps {
  field: GameserverSettingField;
  /** The working copy's value for the field's key. */
  value: unknown;
  changed: boolean;
  disabled: boolean;
  /** Receives the checkbox state or the control's text. */
  onChange: (entered: string | boolean) => void;
}

function fieldLabel(field: GameserverSettingField): string {
  const label = field.label || field.key;
  return field.world_change === true ? `${label} · Weltänderung` : label;
}

/** One labelled control of the settings editor. */
export function SettingField({ field, value, changed, disabled, onChange }: SettingFieldProps) {
  const id = useId();
  const control = settingControl(field, value);
  const input = <SettingInput id={id} control={control} disabled={disabled} onChange={onChange} />;
  const checkbox = control.kind === 'checkbox';
  return (
    <div
      className="setting-field"
      data-kind={control.kind}
      data-changed={changed || undefined}
      data-disabled={disabled || undefined}
      data-testid={`setting-${field.key}`}
    >
      <div className="setting-field-head">
        {checkbox && input}
        <label htmlFor={id} className="setting-field-label">
          {fieldLabel(field)}
        </label>
        {field.advanced === true && <span className="setting-marker">Erweitert</span>}
        {changed && (
          <span className="setting-marker" data-tone="changed">
            Geändert
          </span>
        )}
      </div>
      {checkbox || input}
    </div>
  );
}

interface SettingInputProps {
  id: string;
  control: SettingControl;
  disabled: boolean;
  onChange: (entered: string | boolean) => void;
}

function SettingInput({ id, control, disabled, onChange }: SettingInputProps) {
  switch (control.kind) {
    case 'checkbox':
      return (
        <input
          id={id}
          type="checkbox"
          className="setting-checkbox"
          checked={control.checked}
          disabled={disabled}
          onChange={(event) => onChange(event.target.checked)}
        />
      );
    case 'choice':
      return (
        <select
          id={id}
          className="text-field"
          value={control.text}
          disabled={disabled}
          onChange={(event) => onChange(event.target.value)}
        >
          {control.entries.map((entry) => (
            <option key={entry} value={entry}>
              {entry === '' ? '—' : entry}
            </option>
          ))}
        </select>
      );
    default:
      return (
        <input
          id={id}
          type={control.kind}
          className="text-field"
          value={control.text}
          min={control.kind === 'number' ? control.min : undefined}
          max={control.kind === 'number' ? control.max : undefined}
          disabled={disabled}
          onChange={(event) => onChange(event.target.value)}
        />
      );
  }
}
