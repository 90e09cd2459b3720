import { useId } from 'react';
import type { AccountPrivacy } from '../../bridge/generated/records';
import { Panel } from '../../components/Panel';
import { formatDateTime } from '../../format/dates';
import { BusyButton } from '../servers/BusyButton';
import type { AccountView, PrivacyKey } from './useAccountView';

const rows: readonly { key: PrivacyKey; title: string; text: string }[] = [
  {
    key: 'presence_visibility',
    title: 'Online-Status',
    text: 'Lege fest, wer sehen darf, ob du online bist.',
  },
  {
    key: 'activity_visibility',
    title: 'Spielaktivität',
    text: 'Lege fest, wer sehen darf, welches Spiel du gerade spielst.',
  },
  {
    key: 'join_visibility',
    title: 'Beitreten',
    text: 'Lege fest, wer dir später direkt in ein Spiel folgen darf.',
  },
];

const choices = [
  { value: 'friends', label: 'Freunde' },
  { value: 'nobody', label: 'Niemand' },
];

/** Who sees the presence, the game and may follow into it. */
export function PrivacyTab({ view, privacy }: { view: AccountView; privacy: AccountPrivacy }) {
  const id = useId();
  const known = (value: string) => choices.some((choice) => choice.value === value);

  return (
    <Panel eyebrow="SICHTBARKEIT" heading="Privatsphäre" className="account-privacy">
      <ul className="privacy-rows">
        {rows.map((row) => {
          const value = privacy[row.key];
          return (
            <li key={row.key} className="privacy-row">
              <div className="privacy-text">
                <label htmlFor={`${id}-${row.key}`}>{row.title}</label>
                <span id={`${id}-${row.key}-text`}>{row.text}</span>
              </div>
              <select
                id={`${id}-${row.key}`}
                className="text-field privacy-choice"
                aria-describedby={`${id}-${row.key}-text`}
                value={value}
                onChange={(event) => view.choosePrivacy(row.key, event.target.value)}
              >
                {/* A value the platform holds but Tavonix does not offer stays visible until changed. */}
                {!known(value) && (
                  <option value={value} disabled>
                    {value || '—'}
                  </option>
                )}
                {choices.map((choice) => (
                  <option key={choice.value} value={choice.value}>
                    {choice.label}
                  </option>
                ))}
              </select>
            </li>
          );
        })}
      </ul>
      <div className="account-footer">
        <p>{`Letzte Änderung: ${formatDateTime(privacy.updated_at)}`}</p>
        <BusyButton
          label="Privatsphäre speichern"
          busyLabel="Speichert …"
          icon="check"
          busy={view.busy === 'privacy'}
          disabled={view.busy !== null}
          className="btn btn-primary"
          onClick={() => void view.savePrivacy()}
        />
      </div>
    </Panel>
  );
}
