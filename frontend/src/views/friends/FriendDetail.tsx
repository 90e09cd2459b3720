import type { FriendSummary } from '../../bridge/generated/records';
import { AvatarImage } from '../../components/AvatarImage';
import { Icon } from '../../components/Icon';
import { StatusDot } from '../../components/StatusDot';
import { userName } from '../../format/names';
import {
  favouritesUnavailableText,
  joinUnavailableText,
  profileUnavailableText,
  voiceUnavailableText,
} from './notYetAvailable';
import { friendCategory, friendDotTone, friendPresenceLabel, inGame, inVoice } from './presence';

interface FriendDetailProps {
  friend: FriendSummary | null;
  now: number;
  onMessage: (friend: FriendSummary) => void;
  onBlock: (friend: FriendSummary) => void;
}

/** The page's right column: the selected friend, what they do and what can be done. */
export function FriendDetail({ friend, now, onMessage, onBlock }: FriendDetailProps) {
  if (!friend) {
    return (
      <section className="friend-detail friend-detail-empty" aria-label="Freund">
        <Icon name="friends" size={36} />
        <strong>Freund auswählen</strong>
        <span>Wähle links einen Kontakt aus.</span>
      </section>
    );
  }

  const name = userName(friend);
  const label = friendPresenceLabel(friend, now);
  const activity = friend.presence?.activity;
  const voice = inVoice(friend);
  const game = inGame(friend);
  const joinable = game && activity?.joinable === true;
  const activityTitle = voice
    ? 'In Chorvane'
    : activity?.game_name
      ? `Spielt ${activity.game_name}`
      : label;

  return (
    <section className="friend-detail" aria-label={name} data-testid="friend-detail">
      <div className="friend-detail-top">
        <button
          type="button"
          className="icon-button friend-glyph"
          aria-label="Favorit"
          title={favouritesUnavailableText}
          disabled
        >
          ☆
        </button>
        <button
          type="button"
          className="icon-button"
          aria-label="Weitere Aktionen"
          title="Weitere Aktionen"
          disabled
        >
          <Icon name="more" />
        </button>
      </div>

      <div className="friend-profile">
        <span className="friend-avatar friend-avatar-large">
          <AvatarImage url={friend.avatar_url} name={name} size={88} />
          <StatusDot tone={friendDotTone(friend)} className="friend-avatar-dot" />
        </span>
        <h2>{name}</h2>
        <span className="friend-presence" data-category={friendCategory(friend)}>
          {label}
        </span>
      </div>

      <div className="friend-card friend-activity" data-category={friendCategory(friend)}>
        <span className="friend-activity-icon" aria-hidden="true">
          {voice ? '🎧' : game ? '◈' : '●'}
        </span>
        <div className="friend-card-text">
          <strong>{activityTitle}</strong>
          <span>{activity?.server_name || 'Keine weitere Aktivität'}</span>
        </div>
        {joinable && <span className="badge">Beitreten noch nicht verfügbar</span>}
      </div>

      <div className="friend-card">
        <div className="friend-card-text">
          <strong>Gemeinsame Freunde</strong>
          <span>Diese Information ist derzeit noch nicht verfügbar.</span>
        </div>
      </div>

      <div className="friend-detail-actions">
        <button type="button" className="btn btn-primary" onClick={() => onMessage(friend)}>
          <Icon name="send" size={15} />
          Nachricht senden
        </button>
        <button type="button" className="btn" disabled title={joinUnavailableText}>
          <Icon name="play" size={15} />
          Spiel beitreten
        </button>
        <button type="button" className="btn" disabled title={voiceUnavailableText}>
          <Icon name="voice" size={15} />
          Sprachchat beitreten
        </button>
        <hr />
        <button type="button" className="btn" disabled title={profileUnavailableText}>
          <Icon name="users" size={15} />
          Profil anzeigen
        </button>
        <button type="button" className="btn btn-danger" onClick={() => onBlock(friend)}>
          <span aria-hidden="true">⊘ </span>
          Blockieren
        </button>
      </div>
    </section>
  );
}
