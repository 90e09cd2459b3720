import type { AccountProfile } from '../bridge/generated/records';
import * as ShellService from '../bridge/generated/ShellService';
import { AvatarImage } from '../components/AvatarImage';
import { Icon } from '../components/Icon';
import { StatusDot } from '../components/StatusDot';
import { profileName } from '../format/names';
import { FriendsWindow } from '../views/friends/FriendsWindow';
import { ownWindowStatus } from '../views/friends/presence';
import { useFriendsWindow } from '../views/friends/useFriendsWindow';
import { useProfile } from './useProfile';
import { useTrayHost } from './useTrayHost';
import './friendsWindowShell.css';
import { WindowControls } from './WindowControls';

/** The compact friends window: the signed-in profile with its status, then the friends. */
export function FriendsWindowShell({ profile: sessionProfile }: { profile: AccountProfile }) {
  const [profile] = useProfile(sessionProfile);
  const friends = useFriendsWindow();
  const name = profileName(profile);
  const status = ownWindowStatus(friends.selfPresence);
  const trayHost = useTrayHost();
  return (
    <div className="friends-window" data-testid="friends-window">
      <header className="friends-window-head" data-tavonix-region="caption">
        <span className="friends-window-me">
          <AvatarImage url={profile.avatar_url} name={name} size={38} />
          <StatusDot tone={status.tone} className="friend-avatar-dot" />
        </span>
        <span className="friends-window-who">
          <span className="friends-window-name">{name}</span>
          <span className="friends-window-status" data-testid="own-status">
            <StatusDot tone={status.tone} />
            {status.label}
          </span>
        </span>
        {!trayHost && (
          // Without a tray icon this window is the way to the overview.
          <button
            type="button"
            className="window-control"
            aria-label="Übersicht öffnen"
            title="Übersicht öffnen"
            data-tavonix-region="none"
            onClick={() => void ShellService.OpenOverview().catch(() => undefined)}
          >
            <Icon name="home" size={14} />
          </button>
        )}
        <WindowControls />
      </header>
      <main className="friends-window-body">
        <FriendsWindow state={friends} ownUserId={profile.id} />
      </main>
    </div>
  );
}
