import type { ChorvaneCommunity } from '../../bridge/generated/records';
import { Eyebrow } from '../../components/Eyebrow';
import { Icon } from '../../components/Icon';
import { roleLabel } from './voiceLabels';

interface CommunityListProps {
  communities: readonly ChorvaneCommunity[];
  selectedId: string | null;
  onSelect: (communityId: string) => void;
  /** While a channel is joined the community stays as it is. */
  locked: boolean;
}

export function CommunityList({ communities, selectedId, onSelect, locked }: CommunityListProps) {
  return (
    <nav className="voice-communities" aria-label="Communitys">
      <div className="voice-communities-head">
        <Eyebrow>DEINE BEREICHE</Eyebrow>
        <strong>{communities.length} Communitys</strong>
      </div>
      <ul>
        {communities.map((community) => (
          <li key={community.id}>
            <button
              type="button"
              className="voice-community"
              aria-pressed={community.id === selectedId}
              disabled={locked}
              onClick={() => onSelect(community.id)}
            >
              <span className="voice-mark" aria-hidden="true">
                {Array.from(community.name)[0]?.toUpperCase() ?? ''}
              </span>
              <span className="voice-community-text">
                <strong>{community.name}</strong>
                <span>{roleLabel(community.role)}</span>
              </span>
              <Icon name="chevron" size={16} />
            </button>
          </li>
        ))}
      </ul>
    </nav>
  );
}
