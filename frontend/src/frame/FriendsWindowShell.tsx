import type { AccountProfile } from '../bridge/generated/records';
import { windowControls } from '../bridge/runtime';
import { AvatarImage } from '../components/AvatarImage';
import { Icon } from '../components/Icon';
import { profileName } from '../format/names';
import { SectionPlaceholder } from './SectionPlaceholder';
import { useProfile } from './useProfile';
import './friendsWindowShell.css';

/** The compact friends window: its header with the signed-in profile. */
export function FriendsWindowShell({ profile: sessionProfile }: { profile: AccountProfile }) {
  const [profile] = useProfile(sessionProfile);
  const name = profileName(profile);
  return (
    <div className="friends-window" data-testid="friends-window">
      <header className="friends-window-head" data-tavonix-region="caption">
        <AvatarImage url={profile.avatar_url} name={name} size={36} />
        <span className="friends-window-name">{name}</span>
        <button
          type="button"
          className="window-control"
          aria-label="Minimieren"
          data-tavonix-region="none"
          onClick={() => windowControls.minimise()}
        >
          <Icon name="minimise" size={14} />
        </button>
        <button
          type="button"
          className="window-control window-control-close"
          aria-label="Schließen"
          data-tavonix-region="none"
          onClick={() => windowControls.close()}
        >
          <Icon name="close" size={14} />
        </button>
      </header>
      <div className="friends-window-body">
        <SectionPlaceholder section="friends" />
      </div>
    </div>
  );
}
