import { useState } from 'react';
import type { AccountProfile } from '../../bridge/generated/records';
import { Icon } from '../../components/Icon';
import { Spinner } from '../../components/Spinner';
import { uiVersion } from '../../frame/appVersion';
import { profileName } from '../../format/names';
import {
  generalPreferences,
  notificationPreferences,
  preferenceDisabled,
  preferenceOn,
  type Preference,
} from './clientPreferences';
import { PreferenceSwitch } from './PreferenceSwitch';
import { useClientSettings } from './useClientSettings';

interface ClientPanelProps {
  profile: AccountProfile;
  logout: () => Promise<void>;
  openHelp: () => void;
  openAbout: () => void;
}

/** "Allgemein": how the client behaves, which desktop notifications it shows, the account and help. */
export function ClientPanel({ profile, logout, openHelp, openAbout }: ClientPanelProps) {
  const { settings, loaded, unreadable, change } = useClientSettings();
  const [loggingOut, setLoggingOut] = useState(false);

  const rows = (preferences: readonly Preference[]) => (
    <ul className="preference-list" aria-busy={!loaded || undefined}>
      {preferences.map((preference) => (
        <PreferenceSwitch
          key={preference.key}
          preference={preference}
          on={preferenceOn(settings, preference.key)}
          disabled={!loaded || preferenceDisabled(settings, preference)}
          onChange={(on) => change(preference.key, on)}
        />
      ))}
    </ul>
  );

  const signOut = async () => {
    setLoggingOut(true);
    try {
      await logout();
    } finally {
      setLoggingOut(false);
    }
  };

  return (
    <section
      className="settings-card"
      aria-labelledby="client-panel-heading"
      data-testid="client-panel"
    >
      <h2 id="client-panel-heading">Allgemein</h2>
      {unreadable && (
        <p className="settings-notice" role="status">
          <Icon name="shield" size={16} />
          Die Einstellungen konnten nicht gelesen werden. Es werden die Standardwerte angezeigt;
          gespeichert wird erst, wenn du etwas änderst.
        </p>
      )}
      {rows(generalPreferences)}

      <h3 className="settings-subheading">Desktop-Benachrichtigungen</h3>
      {rows(notificationPreferences)}

      <div className="settings-account-row">
        <div className="settings-row-text">
          <strong>Halvenkor Konto</strong>
          <span>{`${profileName(profile)} · ${profile.email}`}</span>
          <span className="settings-row-note">
            {profile.customer_number
              ? `Kundennummer ${profile.customer_number}`
              : 'Mit Halvenkor verbunden'}
          </span>
        </div>
        <button
          type="button"
          className="btn btn-danger"
          disabled={loggingOut}
          aria-busy={loggingOut || undefined}
          onClick={() => void signOut()}
        >
          {loggingOut && <Spinner size="small" />}
          {loggingOut ? 'Wird abgemeldet …' : 'Abmelden'}
        </button>
      </div>

      <h3 className="settings-subheading">Hilfe &amp; Informationen</h3>
      <div className="settings-help-row">
        <div className="settings-row-text">
          <strong>{`Tavonix v${uiVersion}`}</strong>
          <span>Hilfe durchsuchen oder Informationen zu Tavonix und diesem Computer anzeigen.</span>
        </div>
        <div className="settings-row-actions">
          <button type="button" className="btn" onClick={openHelp}>
            <Icon name="help" size={16} />
            Hilfe öffnen
          </button>
          <button type="button" className="btn" onClick={openAbout}>
            <Icon name="info" size={16} />
            Info über Tavonix
          </button>
        </div>
      </div>
    </section>
  );
}
