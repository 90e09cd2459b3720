import { useId, type FormEvent } from 'react';
import { formatDateTime } from '../../format/dates';
import { BusyButton } from '../servers/BusyButton';
import { accountStatusLabel } from './accountLabels';
import { AvatarCard } from './AvatarCard';
import { profileFields } from './profileForm';
import type { AccountView } from './useAccountView';

/** The picture card, the editable profile and the account's facts. */
export function ProfileTab({ view }: { view: AccountView }) {
  const { profile, busy } = view;
  const id = useId();

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (busy === null) void view.saveProfile();
  };

  return (
    <div className="account-profile">
      <AvatarCard view={view} />
      <form className="account-card" aria-label="Profil" onSubmit={submit}>
        <div className="account-fields">
          {profileFields.map((field) => (
            <div key={field.key} className="account-field">
              <label htmlFor={`${id}-${field.key}`}>{field.label}</label>
              <input
                id={`${id}-${field.key}`}
                className="text-field"
                type="text"
                placeholder={field.placeholder}
                autoComplete={field.autoComplete}
                spellCheck={false}
                value={profile[field.key] ?? ''}
                onChange={(event) => view.editProfile(field.key, event.target.value)}
              />
            </div>
          ))}
        </div>
        <dl className="account-facts">
          <div>
            <dt>Kontostatus</dt>
            <dd>{accountStatusLabel(profile.account_status)}</dd>
          </div>
          <div>
            <dt>Kundenstatus</dt>
            <dd>{accountStatusLabel(profile.customer_status)}</dd>
          </div>
          <div>
            <dt>Konto erstellt</dt>
            <dd>{formatDateTime(profile.created_at)}</dd>
          </div>
        </dl>
        <div className="account-footer">
          <p>
            Änderungen werden nach dem Speichern sofort in allen geöffneten Tavonix-Fenstern
            angezeigt.
          </p>
          <BusyButton
            label="Profil speichern"
            busyLabel="Speichert …"
            icon="check"
            busy={busy === 'profile'}
            disabled={busy !== null}
            className="btn btn-primary"
            onClick={() => void view.saveProfile()}
          />
        </div>
      </form>
    </div>
  );
}
