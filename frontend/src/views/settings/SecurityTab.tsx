import { useId, type FormEvent } from 'react';
import { Panel } from '../../components/Panel';
import { BusyButton } from '../servers/BusyButton';
import { deletionConfirmed, passwordDraftComplete, type PasswordDraft } from './accountForms';
import { SignInHistory } from './SignInHistory';
import type { AccountView } from './useAccountView';

const passwordFields: readonly {
  key: keyof PasswordDraft;
  label: string;
  autoComplete: string;
}[] = [
  { key: 'current', label: 'Aktuelles Passwort', autoComplete: 'current-password' },
  { key: 'next', label: 'Neues Passwort', autoComplete: 'new-password' },
  { key: 'confirmation', label: 'Neues Passwort bestätigen', autoComplete: 'new-password' },
];

/** Password change, account deletion and the sign-in history. */
export function SecurityTab({ view }: { view: AccountView }) {
  const id = useId();
  const { busy, password, profile } = view;
  const canChange = busy === null && passwordDraftComplete(password);
  const canDelete = busy === null && deletionConfirmed(view.deletionEmail, profile.email);

  const changePassword = (event: FormEvent) => {
    event.preventDefault();
    if (canChange) void view.changePassword();
  };

  const deleteAccount = (event: FormEvent) => {
    event.preventDefault();
    if (canDelete) void view.deleteAccount();
  };

  return (
    <div className="account-security">
      <Panel eyebrow="PASSWORT" heading="Passwort ändern">
        <p className="account-text">
          Mindestens 12 Zeichen. Nach der Änderung wirst du aus Sicherheitsgründen auf allen Geräten
          abgemeldet.
        </p>
        <form className="account-password" aria-label="Passwort ändern" onSubmit={changePassword}>
          {/* Lets password managers tell which account the new password belongs to. */}
          <input type="text" autoComplete="username" value={profile.email} readOnly hidden />
          <div className="account-fields">
            {passwordFields.map((field) => (
              <div key={field.key} className="account-field">
                <label htmlFor={`${id}-${field.key}`}>{field.label}</label>
                <input
                  id={`${id}-${field.key}`}
                  className="text-field"
                  type="password"
                  autoComplete={field.autoComplete}
                  value={password[field.key]}
                  onChange={(event) =>
                    view.setPassword({ ...password, [field.key]: event.target.value })
                  }
                />
              </div>
            ))}
          </div>
          <p className="account-note">
            Dein Passwort wird sicher an Halvenkor übertragen und nicht in Tavonix gespeichert.
          </p>
          <div className="account-footer">
            <p>Danach meldest du dich erneut bei Halvenkor an.</p>
            <BusyButton
              label="Passwort ändern"
              busyLabel="Wird geändert …"
              icon="key"
              busy={busy === 'password'}
              disabled={!canChange}
              className="btn btn-primary"
              onClick={() => void view.changePassword()}
            />
          </div>
        </form>
      </Panel>

      <Panel eyebrow="GEFAHRENZONE" heading="Konto endgültig löschen" className="account-danger">
        <p className="account-text">
          Halvenkor löscht das Konto nur, wenn keine aufzubewahrenden Vertrags-, Bestell- oder
          Rechnungsdaten die Löschung blockieren.
        </p>
        <form aria-label="Konto endgültig löschen" onSubmit={deleteAccount}>
          <div className="account-field">
            <label htmlFor={`${id}-deletion`}>E-Mail zur Bestätigung</label>
            <input
              id={`${id}-deletion`}
              className="text-field"
              type="text"
              inputMode="email"
              autoComplete="off"
              spellCheck={false}
              placeholder={profile.email}
              value={view.deletionEmail}
              onChange={(event) => view.setDeletionEmail(event.target.value)}
            />
          </div>
          <div className="account-footer">
            <p>
              Bei einem 409-Konflikt bleibt dein Konto bestehen und der Support muss den Vorgang
              prüfen.
            </p>
            <BusyButton
              label="Konto endgültig löschen"
              icon="trash"
              busy={busy === 'deletion'}
              disabled={!canDelete}
              className="btn btn-danger"
              onClick={() => void view.deleteAccount()}
            />
          </div>
        </form>
      </Panel>

      <SignInHistory view={view} />
    </div>
  );
}
