import type { GameserverSettingField } from '../../../bridge/generated/records';

const numericInputs = new Set(['number', 'range']);

/**
 * The value a changed control stores in the working copy. Numeric fields keep
 * numbers as numbers; text that is no finite number (a blank field included,
 * which must not turn into 0) is kept as typed so the platform can reject it.
 */
export function settingValue(
  entered: string | boolean,
  field: Pick<GameserverSettingField, 'input'>,
  stored: unknown,
): unknown {
  if (typeof entered === 'boolean') return entered;
  if (numericInputs.has(field.input) || typeof stored === 'number') {
    const number = entered.trim() === '' ? Number.NaN : Number(entered);
    if (Number.isFinite(number)) return number;
  }
  return entered;
}

export function isNumericInput(input: string): boolean {
  return numericInputs.has(input);
}
