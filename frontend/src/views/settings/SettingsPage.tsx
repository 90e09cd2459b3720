import { useState } from 'react';
import type { AccountProfile } from '../../bridge/generated/records';
import { Eyebrow } from '../../components/Eyebrow';
import { UpdatePanel } from '../updates/UpdatePanel';
import { AccountPanel } from './AccountPanel';
import { ClientPanel } from './ClientPanel';
import { SettingsMenu, type SettingsPanelId } from './SettingsMenu';
import './settings.css';

export interface SettingsPageProps {
  profile: AccountProfile;
  onProfileChanged: (profile: AccountProfile) => void;
  /** The frame's sign-out; settles once the window shows the login screen. */
  logout: () => Promise<void>;
  openHelp: () => void;
  openAbout: () => void;
  openVoice: () => void;
}

/** "Einstellungen": the client's behaviour, the Halvenkor account and the client's updates. */
export default function SettingsPage({
  profile,
  onProfileChanged,
  logout,
  openHelp,
  openAbout,
  openVoice,
}: SettingsPageProps) {
  const [panel, setPanel] = useState<SettingsPanelId>('client');

  return (
    <div className="settings-page" data-testid="settings-page">
      <header className="settings-head">
        <Eyebrow>TAVONIX</Eyebrow>
        <h1>Einstellungen</h1>
        <p>
          Lege fest, wie Tavonix sich verhält, welche Meldungen du erhältst und wie dein Konto
          angezeigt wird.
        </p>
      </header>
      <div className="settings-layout">
        <SettingsMenu panel={panel} onPanel={setPanel} onVoice={openVoice} />
        <div className="settings-panel">
          {panel === 'client' && (
            <ClientPanel
              profile={profile}
              logout={logout}
              openHelp={openHelp}
              openAbout={openAbout}
            />
          )}
          {panel === 'account' && (
            <AccountPanel
              profile={profile}
              onProfileChanged={onProfileChanged}
              onSessionInvalidated={() => void logout()}
            />
          )}
          {panel === 'updates' && <UpdatePanel />}
        </div>
      </div>
    </div>
  );
}
