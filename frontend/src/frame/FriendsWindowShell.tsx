import type { AccountProfile } from '../bridge/generated/records';
import { AvatarImage } from '../components/AvatarImage';
import { profileName } from '../format/names';
import { SectionPlaceholder } from './SectionPlaceholder';
import { useProfile } from './useProfile';
import './friendsWindowShell.css';
import { WindowControls } from './WindowControls';

/** The compact friends window: its header with the signed-in profile. */
export function FriendsWindowShell({ profile: sessionProfile }: { profile: AccountProfile }) {
  const [profile] = useProfile(sessionProfile);
  const name = profileName(profile);
  return (
    <div className="friends-window" data-testid="friends-window">
      <header className="friends-window-head" data-tavonix-region="caption">
        <AvatarImage url={profile.avatar_url} name={name} size={36} />
        <span className="friends-window-name">{name}</span>
        <WindowControls />
      </header>
      <main className="friends-window-body">
        <SectionPlaceholder section="friends" />
      </main>
    </div>
  );
}
