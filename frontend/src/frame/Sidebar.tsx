import { useState } from 'react';
import type { AccountProfile, DashboardServer, Presence } from '../bridge/generated/records';
import { AvatarImage } from '../components/AvatarImage';
import { Icon } from '../components/Icon';
import { StatusDot } from '../components/StatusDot';
import { profileName } from '../format/names';
import { ownPresenceLabel } from '../format/presence';
import type { FrameActions } from './frameActions';
import { ServerRow } from './ServerRow';
import { utilityNavigation, type SectionId } from './sections';
import './sidebar.css';

interface SidebarProps {
  section: SectionId;
  servers: DashboardServer[];
  selectedServerId: string | null;
  profile: AccountProfile;
  presence: Presence | null | undefined;
  actions: FrameActions;
}

export function Sidebar({
  section,
  servers,
  selectedServerId,
  profile,
  presence,
  actions,
}: SidebarProps) {
  const [query, setQuery] = useState('');
  const needle = query.trim().toLowerCase();
  const matches = needle
    ? servers.filter((server) => server.name.toLowerCase().includes(needle))
    : servers;
  const own = ownPresenceLabel(presence);
  const name = profileName(profile);

  return (
    <aside className="sidebar" data-testid="sidebar">
      <button
        type="button"
        className="sidebar-entry"
        data-active={section === 'home'}
        aria-current={section === 'home' ? 'page' : undefined}
        onClick={() => actions.setSection('home')}
      >
        <Icon name="home" />
        <span>Startseite</span>
      </button>

      <div className="sidebar-library-head">
        <button
          type="button"
          className="sidebar-library-title"
          data-active={section === 'servers'}
          aria-current={section === 'servers' ? 'page' : undefined}
          onClick={() => actions.setSection('servers')}
        >
          <span>GAMESERVER</span>
          <span className="sidebar-count">{servers.length}</span>
        </button>
        <button
          type="button"
          className="icon-button sidebar-add"
          title="Gameserver mieten"
          aria-label="Gameserver mieten"
          onClick={actions.rent}
        >
          +
        </button>
      </div>

      <label className="sidebar-search">
        <Icon name="search" size={15} />
        <input
          type="search"
          placeholder="Server suchen"
          aria-label="Server suchen"
          value={query}
          onChange={(event) => setQuery(event.target.value)}
        />
      </label>

      <div className="sidebar-servers">
        {matches.map((server) => (
          <ServerRow
            key={server.id}
            server={server}
            active={section === 'servers' && selectedServerId === server.id}
            onOpen={actions.openServer}
          />
        ))}
        {matches.length === 0 && (
          <p className="sidebar-empty">
            {servers.length > 0 ? 'Keine Treffer' : 'Noch keine Gameserver'}
          </p>
        )}
      </div>

      <hr className="sidebar-separator" />

      <nav className="sidebar-utility" aria-label="Bereiche">
        {utilityNavigation.map((entry) => (
          <button
            key={entry.id}
            type="button"
            className="sidebar-entry"
            data-active={section === entry.id}
            aria-current={section === entry.id ? 'page' : undefined}
            onClick={() => actions.setSection(entry.id)}
          >
            <Icon name={entry.icon} />
            <span>{entry.label}</span>
            {entry.badge && <span className="badge">{entry.badge}</span>}
          </button>
        ))}
      </nav>

      <button
        type="button"
        className="sidebar-rent"
        data-active={section === 'rent'}
        onClick={actions.rent}
      >
        <Icon name="server" />
        <span className="sidebar-rent-text">
          <strong>Gameserver mieten</strong>
          <small>Neuen Server konfigurieren</small>
        </span>
      </button>

      <div className="sidebar-account" data-testid="account-block">
        <AvatarImage url={profile.avatar_url} name={name} size={34} />
        <div className="sidebar-account-text">
          <span className="sidebar-account-name">{name}</span>
          <span className="presence-line" data-testid="own-presence">
            <StatusDot tone={own.tone} />
            {own.label}
          </span>
        </div>
        <button
          type="button"
          className="icon-button"
          aria-label="Einstellungen"
          title="Einstellungen"
          onClick={() => actions.setSection('settings')}
        >
          <Icon name="settings" />
        </button>
      </div>
    </aside>
  );
}
