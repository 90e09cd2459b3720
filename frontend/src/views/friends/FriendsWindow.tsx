import { useState } from 'react';
import type { FriendSummary } from '../../bridge/generated/records';
import { AppIcon } from '../../components/AppIcon';
import { AvatarImage } from '../../components/AvatarImage';
import { Icon } from '../../components/Icon';
import { Spinner } from '../../components/Spinner';
import { StatusDot } from '../../components/StatusDot';
import { userName } from '../../format/names';
import { ChatPanel } from './ChatPanel';
import { ownVoiceActivity, quickContacts, requestCountTooltip, windowLists } from './friendLists';
import { FriendRequestsDialog } from './FriendRequestsDialog';
import {
  friendWindowCategory,
  friendWindowDotTone,
  friendWindowPresenceLabel,
  inVoice,
} from './presence';
import type { FriendsWindowState } from './useFriendsWindow';
import { useNow } from './useNow';
import './friends.css';
import './friendsWindow.css';

interface FriendsWindowProps {
  state: FriendsWindowState;
  ownUserId: string;
}

/** The compact friends window below its header: contacts, list, voice footer, chat. */
export function FriendsWindow({ state, ownUserId }: FriendsWindowProps) {
  const now = useNow();
  const [search, setSearch] = useState('');
  const [searchOpen, setSearchOpen] = useState(false);
  const [onlineOpen, setOnlineOpen] = useState(true);
  const [offlineOpen, setOfflineOpen] = useState(true);
  const [requestsOpen, setRequestsOpen] = useState(false);
  const lists = windowLists(state.friends, search);
  const contacts = quickContacts(state.friends);
  const voice = ownVoiceActivity(state.selfPresence);

  const toggleSearch = () => {
    if (searchOpen) setSearch('');
    setSearchOpen(!searchOpen);
  };

  return (
    <div className="friends-window-content">
      <section className="quick-contacts" aria-label="Schnellkontakte">
        {contacts.length === 0 ? (
          <p className="quick-contacts-empty">
            <AppIcon size={28} />
            Noch keine Freunde online
          </p>
        ) : (
          contacts.map((friend) => {
            const label = `${userName(friend)} · ${friendWindowPresenceLabel(friend, now)}`;
            return (
              <span
                key={friend.user_id}
                className="quick-contact"
                role="img"
                aria-label={label}
                title={label}
              >
                <AvatarImage url={friend.avatar_url} name={userName(friend)} size={48} />
                <StatusDot tone={friendWindowDotTone(friend)} className="friend-avatar-dot" />
              </span>
            );
          })
        )}
      </section>

      <div className="friends-window-toolbar">
        <span className="friends-window-title">FREUNDE</span>
        {state.counts.incoming > 0 && (
          <button
            type="button"
            className="friends-window-requests"
            title={requestCountTooltip(state.counts.incoming)}
            aria-label={requestCountTooltip(state.counts.incoming)}
            onClick={() => setRequestsOpen(true)}
          >
            {state.counts.incoming}
          </button>
        )}
        <span className="friends-window-tools">
          <span
            className="friends-window-live"
            role="img"
            data-state={state.realtimeState}
            aria-label={liveTooltip(state.realtimeState)}
            title={liveTooltip(state.realtimeState)}
          >
            <StatusDot tone={state.realtimeState === 'retrying' ? 'error' : 'online'} />
          </span>
          <button
            type="button"
            className="icon-button"
            aria-label="Freunde suchen"
            aria-expanded={searchOpen}
            onClick={toggleSearch}
          >
            <Icon name="search" size={16} />
          </button>
          <button
            type="button"
            className="icon-button"
            aria-label="Freund hinzufügen"
            title="Freund hinzufügen ist in der großen Freunde-Ansicht verfügbar"
            disabled
          >
            <Icon name="plus" size={16} />
          </button>
        </span>
      </div>

      {searchOpen && (
        <div className="friends-window-search">
          <input
            type="search"
            className="text-field"
            autoFocus
            placeholder="Freunde suchen..."
            aria-label="Freunde suchen"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
          />
        </div>
      )}

      {state.error && (
        <button type="button" className="friends-window-error" onClick={state.reload}>
          <Icon name="shield" size={15} />
          {state.error} Erneut versuchen.
        </button>
      )}

      <div className="friends-window-list" data-testid="friends-window-list">
        {state.loading ? (
          <p className="friends-window-state" role="status">
            <Spinner />
            Freunde werden geladen …
          </p>
        ) : (
          <>
            <WindowGroup
              title="Freunde Online"
              friends={lists.online}
              empty="Niemand ist gerade online."
              open={onlineOpen}
              onToggle={() => setOnlineOpen(!onlineOpen)}
              now={now}
              onMessage={state.openChat}
            />
            <WindowGroup
              title="Offline"
              friends={lists.offline}
              empty="Keine Offline-Freunde."
              open={offlineOpen}
              onToggle={() => setOfflineOpen(!offlineOpen)}
              now={now}
              onMessage={state.openChat}
            />
          </>
        )}
      </div>

      <footer className="voice-footer" data-active={voice !== null}>
        <span className="voice-orb" aria-hidden="true">
          <Icon name="voice" size={18} />
        </span>
        <div className="voice-footer-text">
          <strong>
            Chorvane <span className="badge">BETA</span>
          </strong>
          <span>
            {voice?.server_name ||
              voice?.game_name ||
              'Sprachchat wird in einer kommenden Version freigeschaltet.'}
          </span>
        </div>
        {voice && (
          <span className="voice-levels" aria-hidden="true">
            {Array.from({ length: 9 }, (_, index) => (
              <span key={index} style={{ animationDelay: `${index * 90}ms` }} />
            ))}
          </span>
        )}
      </footer>

      {state.chat && (
        <ChatPanel
          key={state.chat.friend.user_id}
          friend={state.chat.friend}
          ownUserId={ownUserId}
          focusOnOpen={state.chat.focus}
          onClose={state.closeChat}
          className="friends-window-chat"
        />
      )}
      {requestsOpen && (
        <FriendRequestsDialog
          counts={state.counts}
          initialTab="incoming"
          onClose={() => setRequestsOpen(false)}
          onChanged={state.requestsChanged}
        />
      )}
    </div>
  );
}

function liveTooltip(realtimeState: string): string {
  return realtimeState === 'polling'
    ? 'Tavonix hält die Freundesliste regelmäßig aktuell'
    : 'Änderungen werden sofort aktualisiert';
}

interface WindowGroupProps {
  title: string;
  friends: readonly FriendSummary[];
  empty: string;
  open: boolean;
  onToggle: () => void;
  now: number;
  onMessage: (friend: FriendSummary) => void;
}

function WindowGroup({ title, friends, empty, open, onToggle, now, onMessage }: WindowGroupProps) {
  return (
    <section className="friends-window-group">
      <h2>
        <button type="button" className="friend-group-head" aria-expanded={open} onClick={onToggle}>
          <span className="friend-group-chevron" aria-hidden="true">
            ›
          </span>
          {title}
          <span className="friend-group-count">({friends.length})</span>
        </button>
      </h2>
      {open &&
        (friends.length === 0 ? (
          <p className="friends-window-empty">{empty}</p>
        ) : (
          <ul className="friends-window-rows">
            {friends.map((friend) => (
              <WindowRow key={friend.user_id} friend={friend} now={now} onMessage={onMessage} />
            ))}
          </ul>
        ))}
    </section>
  );
}

interface WindowRowProps {
  friend: FriendSummary;
  now: number;
  onMessage: (friend: FriendSummary) => void;
}

function WindowRow({ friend, now, onMessage }: WindowRowProps) {
  const name = userName(friend);
  const category = friendWindowCategory(friend);
  const server = friend.presence?.activity?.server_name;
  return (
    <li
      className="friends-window-row"
      data-dimmed={category === 'offline'}
      data-testid="window-friend-row"
    >
      <span className="friend-avatar">
        <AvatarImage url={friend.avatar_url} name={name} size={34} />
        <StatusDot tone={friendWindowDotTone(friend)} className="friend-avatar-dot" />
      </span>
      <span className="friend-row-text">
        <strong>{name}</strong>
        <span className="friend-presence" data-category={category}>
          {friendWindowPresenceLabel(friend, now)}
        </span>
        {server && <span className="friend-server">{server}</span>}
      </span>
      <span className="friends-window-voice" title={inVoice(friend) ? 'In Chorvane' : undefined}>
        {inVoice(friend) && (
          <span role="img" aria-label="In Chorvane">
            <Icon name="voice" size={14} />
          </span>
        )}
      </span>
      <button
        type="button"
        className="icon-button"
        aria-label="Nachricht"
        title={`Nachricht an ${name}`}
        onClick={() => onMessage(friend)}
      >
        <Icon name="send" size={15} />
      </button>
      <button
        type="button"
        className="icon-button"
        aria-label="Weitere Aktionen"
        title="Weitere Aktionen"
        disabled
      >
        <Icon name="more" size={15} />
      </button>
    </li>
  );
}
