import type { FriendSummary } from '../../bridge/generated/records';
import { AvatarImage } from '../../components/AvatarImage';
import { Icon } from '../../components/Icon';
import { EmptyState } from '../../components/Panel';
import { StatusDot } from '../../components/StatusDot';
import { friendDotTone } from '../friends/presence';
import { Shelf } from './Shelf';
import { friendActivity, friendName } from './homeData';

interface FriendsShelfProps {
  friends: readonly FriendSummary[];
  onOpen: () => void;
}

export function FriendsShelf({ friends, onOpen }: FriendsShelfProps) {
  return (
    <Shelf
      heading="Freunde aktiv"
      subtitle="Wer gerade online ist oder ein Spiel gestartet hat"
      link={{ label: 'Freunde & Chat', onClick: onOpen }}
    >
      {friends.length === 0 ? (
        <EmptyState
          icon={<Icon name="friends" size={26} />}
          title="Gerade ist niemand sichtbar aktiv"
          text="Online-Status und Spielaktivität erscheinen hier automatisch."
        />
      ) : (
        <div className="shelf-row">
          {friends.map((friend) => (
            <FriendCard key={friend.user_id} friend={friend} onOpen={onOpen} />
          ))}
        </div>
      )}
    </Shelf>
  );
}

function FriendCard({ friend, onOpen }: { friend: FriendSummary; onOpen: () => void }) {
  const name = friendName(friend);
  const activity = friendActivity(friend);
  return (
    <button type="button" className="home-friend" data-testid="home-friend" onClick={onOpen}>
      <span className="home-friend-avatar">
        <AvatarImage url={friend.avatar_url} name={name} size={40} />
        <StatusDot tone={friendDotTone(friend)} className="home-friend-dot" />
      </span>
      <span className="home-friend-text">
        <strong>{name}</strong>
        <span className="home-friend-tag" data-tag={activity.tag}>
          {activity.tag}
        </span>
        <span className="home-friend-line">{activity.line}</span>
      </span>
    </button>
  );
}
