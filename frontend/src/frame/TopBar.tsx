import type { AccountProfile, DashboardData } from '../bridge/generated/records';
import { realtimeStateLabel } from '../bridge/realtime';
import { AvatarImage } from '../components/AvatarImage';
import { Icon } from '../components/Icon';
import { StatusDot } from '../components/StatusDot';
import { formatWallet } from '../format/money';
import { profileName } from '../format/names';
import { ownPresenceLabel } from '../format/presence';
import { NotificationBell } from '../views/notifications/NotificationBell';
import type { FrameActions } from './frameActions';
import type { SectionId } from './sections';
import './topBar.css';

const tabs: { id: SectionId; label: string }[] = [
  { id: 'home', label: 'ÜBERSICHT' },
  { id: 'servers', label: 'GAMESERVER' },
  { id: 'rent', label: 'MIETEN' },
  { id: 'community', label: 'COMMUNITY' },
  { id: 'friends', label: 'FREUNDE' },
];

const syncTones: Record<string, string> = {
  connected: 'online',
  polling: 'online',
  retrying: 'error',
};

interface TopBarProps {
  section: SectionId;
  realtimeState: string;
  dashboard: DashboardData | null;
  dashboardLoading: boolean;
  profile: AccountProfile;
  actions: FrameActions;
}

export function TopBar({
  section,
  realtimeState,
  dashboard,
  dashboardLoading,
  profile,
  actions,
}: TopBarProps) {
  const own = ownPresenceLabel(dashboard?.self_presence);
  const name = profileName(profile);
  return (
    <div className="top-bar">
      <nav className="top-tabs" aria-label="Hauptbereiche">
        {tabs.map((tab) => {
          const active = section === tab.id;
          return (
            <button
              key={tab.id}
              type="button"
              className={tab.id === 'rent' ? 'top-tab top-tab-rent' : 'top-tab'}
              data-active={active}
              aria-current={active ? 'page' : undefined}
              onClick={() => actions.setSection(tab.id)}
            >
              {tab.label}
            </button>
          );
        })}
      </nav>

      <div className="top-tools">
        <span className="sync-badge" data-testid="sync-badge" data-state={realtimeState}>
          <StatusDot tone={syncTones[realtimeState] ?? 'pending'} />
          {realtimeStateLabel(realtimeState)}
        </span>

        <button
          type="button"
          className="wallet-chip"
          data-testid="wallet-chip"
          title="Halvenkor Guthaben öffnen"
          onClick={actions.openWallet}
        >
          <Icon name="wallet" size={16} />
          <span>{dashboardLoading ? '…' : formatWallet(dashboard?.wallet)}</span>
        </button>

        <NotificationBell />

        <div className="profile-chip" data-testid="profile-chip">
          <AvatarImage url={profile.avatar_url} name={name} size={26} />
          <div className="profile-chip-text">
            <span className="profile-chip-name">{name}</span>
            <span className="presence-line">
              <StatusDot tone={own.tone} />
              {own.label}
            </span>
          </div>
        </div>
      </div>
    </div>
  );
}
