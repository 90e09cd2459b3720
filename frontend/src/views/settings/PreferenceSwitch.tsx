import { useId } from 'react';
import type { Preference } from './clientPreferences';

interface PreferenceSwitchProps {
  preference: Preference;
  on: boolean;
  disabled: boolean;
  onChange: (on: boolean) => void;
}

/** One preference: its title and explanation, and a switch that stores the opposite of what it shows. */
export function PreferenceSwitch({ preference, on, disabled, onChange }: PreferenceSwitchProps) {
  const id = useId();
  return (
    <li className="preference-row" data-disabled={disabled || undefined}>
      <div className="preference-text">
        <span id={`${id}-title`} className="preference-title">
          {preference.title}
        </span>
        <span id={`${id}-text`} className="preference-explanation">
          {preference.explanation}
        </span>
      </div>
      <button
        type="button"
        role="switch"
        className="switch"
        aria-checked={on}
        aria-labelledby={`${id}-title`}
        aria-describedby={`${id}-text`}
        disabled={disabled}
        onClick={() => onChange(!on)}
      >
        <span className="switch-thumb" aria-hidden="true" />
      </button>
    </li>
  );
}
