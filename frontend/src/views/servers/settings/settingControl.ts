import type { GameserverSettingField } from '../../../bridge/generated/records';
import { isNumericInput } from './settingValue';

export type SettingControl =
  | { kind: 'checkbox'; checked: boolean }
  | { kind: 'choice'; text: string; entries: string[] }
  | { kind: 'number'; text: string; min?: number; max?: number }
  | { kind: 'text'; text: string };

/** The text form a control shows; absent and null values show as empty. */
export function settingText(value: unknown): string {
  if (value === undefined || value === null) return '';
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  return JSON.stringify(value);
}

function choiceEntries(options: unknown[]): string[] {
  const entries = options
    .filter(
      (option) =>
        typeof option === 'string' || typeof option === 'number' || typeof option === 'boolean',
    )
    .map(String);
  return [...new Set(entries)];
}

function bound(limit: unknown): number | undefined {
  return typeof limit === 'number' && Number.isFinite(limit) ? limit : undefined;
}

/** Which control edits a field, given the working copy's value for its key. */
export function settingControl(
  field: Pick<GameserverSettingField, 'input' | 'options' | 'min' | 'max'>,
  value: unknown,
): SettingControl {
  if (field.input === 'checkbox' || typeof value === 'boolean') {
    return { kind: 'checkbox', checked: Boolean(value) };
  }
  const text = settingText(value);
  if (Array.isArray(field.options)) {
    const entries = choiceEntries(field.options);
    // A value outside the list stays visible instead of the list showing its
    // first entry as if it were selected.
    return { kind: 'choice', text, entries: entries.includes(text) ? entries : [text, ...entries] };
  }
  if (isNumericInput(field.input)) {
    return { kind: 'number', text, min: bound(field.min), max: bound(field.max) };
  }
  return { kind: 'text', text };
}
