import { Icon, type IconName } from '../../components/Icon';

export type SettingsPanelId = 'client' | 'account' | 'updates';

const panels: readonly { id: SettingsPanelId; label: string; icon: IconName }[] = [
  { id: 'client', label: 'Tavonix', icon: 'settings' },
  { id: 'account', label: 'Konto & Privatsphäre', icon: 'users' },
  { id: 'updates', label: 'Tavonix-Updates', icon: 'download' },
];

interface SettingsMenuProps {
  panel: SettingsPanelId;
  onPanel: (panel: SettingsPanelId) => void;
  /** Leaves the settings for the voice section. */
  onVoice: () => void;
}

/** The panels of the settings, and the way to the voice section. */
export function SettingsMenu({ panel, onPanel, onVoice }: SettingsMenuProps) {
  return (
    <nav className="settings-menu" aria-label="Einstellungsbereiche">
      {panels.map((entry) => (
        <button
          key={entry.id}
          type="button"
          className="settings-menu-entry"
          aria-current={panel === entry.id ? 'page' : undefined}
          onClick={() => onPanel(entry.id)}
        >
          <Icon name={entry.icon} size={17} />
          <span>{entry.label}</span>
        </button>
      ))}
      <button type="button" className="settings-menu-entry" onClick={onVoice}>
        <Icon name="voice" size={17} />
        <span>Chorvane</span>
        <span className="badge">BETA</span>
      </button>
    </nav>
  );
}
