import type { FriendSummary } from '../../bridge/generated/records';
import { AvatarImage } from '../../components/AvatarImage';
import { Icon } from '../../components/Icon';
import { StatusDot } from '../../components/StatusDot';
import { userName } from '../../format/names';
import { FriendRowMenu } from './FriendRowMenu';
import { joinUnavailableText, voiceUnavailableText } from './notYetAvailable';
import { friendCategory, friendDotTone, friendPresenceLabel, inGame, inVoice } from './presence';

interface FriendRowProps {
  friend: FriendSummary;
  now: number;
  selected: boolean;
  onSelect: (userId: string) => void;
  onMessage: (friend: FriendSummary) => void;
  onRemove: (friend: FriendSummary) => void;
  onBlock: (friend: FriendSummary) => void;
}

/** One friend in the page's list; the row selects, its buttons act on their own. */
export function FriendRow({
  friend,
  now,
  selected,
  onSelect,
  onMessage,
  onRemove,
  onBlock,
}: FriendRowProps) {
  const name = userName(friend);
  const activity = friend.presence?.activity;
  const joinable = inGame(friend) && activity?.joinable === true;
  const voice = inVoice(friend);
  return (
    <li className="friend-row" data-selected={selected} data-testid="friend-row">
      <button
        type="button"
        className="friend-row-main"
        aria-current={selected || undefined}
        onClick={() => onSelect(friend.user_id)}
      >
        <span className="friend-avatar">
          <AvatarImage url={friend.avatar_url} name={name} size={36} />
          <StatusDot tone={friendDotTone(friend)} className="friend-avatar-dot" />
        </span>
        <span className="friend-row-text">
          <strong>{name}</strong>
          <span className="friend-presence" data-category={friendCategory(friend)}>
            {friendPresenceLabel(friend, now)}
          </span>
          {activity?.server_name && <span className="friend-server">{activity.server_name}</span>}
        </span>
      </button>
      <div className="friend-row-actions">
        <button
          type="button"
          className="icon-button"
          aria-label={`Nachricht an ${name}`}
          title={`Nachricht an ${name}`}
          onClick={() => onMessage(friend)}
        >
          <Icon name="send" size={16} />
        </button>
        <FriendRowMenu
          name={name}
          onRemove={() => onRemove(friend)}
          onBlock={() => onBlock(friend)}
        />
      </div>
      {(joinable || voice) && (
        <div className="friend-row-extra">
          {joinable && (
            <button type="button" className="btn btn-small" disabled title={joinUnavailableText}>
              Beitreten noch nicht verfügbar
            </button>
          )}
          {voice && (
            <button type="button" className="btn btn-small" disabled title={voiceUnavailableText}>
              <Icon name="voice" size={14} />
              Sprachchat beitreten
            </button>
          )}
        </div>
      )}
    </li>
  );
}
