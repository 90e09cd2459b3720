import { useState } from 'react';
import { realtimeStateLabel } from '../../bridge/realtime';
import type { FriendSummary } from '../../bridge/generated/records';
import { Icon } from '../../components/Icon';
import { Spinner } from '../../components/Spinner';
import { StatusDot } from '../../components/StatusDot';
import { categoryCounts, pageGroups, type FriendTab } from './friendLists';
import { FriendRow } from './FriendRow';
import type { FriendCategory } from './presence';
import type { FriendsPageState } from './useFriendsPage';

const tabs: readonly { id: FriendTab; label: string }[] = [
  { id: 'all', label: 'Alle' },
  { id: 'online', label: 'Online' },
  { id: 'game', label: 'Im Spiel' },
  { id: 'voice', label: 'In Chorvane' },
  { id: 'offline', label: 'Offline' },
];

const liveTones: Record<string, string> = {
  connected: 'online',
  polling: 'online',
  retrying: 'error',
};

interface FriendBrowserProps {
  page: FriendsPageState;
  now: number;
  selectedId: string | null;
}

/** The page's left column: requests, search, tabs and the grouped list. */
export function FriendBrowser({ page, now, selectedId }: FriendBrowserProps) {
  const [closedGroups, setClosedGroups] = useState<ReadonlySet<FriendCategory>>(new Set());
  const counts = categoryCounts(page.friends);
  const groups = pageGroups(page.friends, page.search, page.tab);

  const toggleGroup = (category: FriendCategory) =>
    setClosedGroups((closed) => {
      const next = new Set(closed);
      if (!next.delete(category)) next.add(category);
      return next;
    });

  const remove = (friend: FriendSummary) => page.setConfirmation({ kind: 'remove', friend });
  const block = (friend: FriendSummary) => page.setConfirmation({ kind: 'block', friend });

  return (
    <section className="friend-browser" aria-labelledby="friends-heading">
      <header className="friend-browser-head">
        <Icon name="friends" size={22} />
        <h1 id="friends-heading">Freunde</h1>
        <span className="friend-live" data-state={page.realtimeState}>
          <StatusDot tone={liveTones[page.realtimeState] ?? 'pending'} />
          {realtimeStateLabel(page.realtimeState)}
        </span>
        <button
          type="button"
          className="icon-button friend-glyph"
          title="Aktualisieren"
          aria-label="Aktualisieren"
          disabled={page.loading}
          onClick={page.refresh}
        >
          ↻
        </button>
      </header>

      <div className="friend-requests" role="group" aria-label="Freundschaftsanfragen">
        <div className="friend-requests-buttons">
          <button
            type="button"
            className="friend-request-count"
            data-highlight={page.counts.incoming > 0}
            onClick={() => page.setRequestsTab('incoming')}
          >
            Eingehend
            <span className="friend-count">{page.counts.incoming}</span>
          </button>
          <button
            type="button"
            className="friend-request-count"
            onClick={() => page.setRequestsTab('outgoing')}
          >
            Ausgehend
            <span className="friend-count">{page.counts.outgoing}</span>
          </button>
        </div>
        <p>Anfragen öffnen, annehmen, ablehnen oder zurückziehen.</p>
      </div>

      <div className="friend-toolbar">
        <label className="friend-search-field">
          <Icon name="search" size={16} />
          <input
            type="search"
            className="text-field"
            placeholder="Freunde suchen..."
            aria-label="Freunde suchen"
            value={page.search}
            onChange={(event) => page.setSearch(event.target.value)}
          />
        </label>
        <button
          type="button"
          className="icon-button friend-glyph"
          title="Filter"
          aria-label="Filter"
          disabled
        >
          ☷
        </button>
      </div>

      <div className="friend-tabs" role="group" aria-label="Ansicht">
        {tabs.map(({ id, label }) => (
          <button
            key={id}
            type="button"
            className="friend-tab"
            aria-pressed={page.tab === id}
            onClick={() => page.setTab(id)}
          >
            {label}
            {id !== 'all' && ` (${counts[id]})`}
          </button>
        ))}
      </div>

      {page.error && (
        <p className="friend-error" role="alert">
          <Icon name="shield" size={16} />
          {page.error}
        </p>
      )}

      <div className="friend-groups" data-testid="friend-list">
        {page.loading && page.friends.length === 0 ? (
          <p className="friend-list-state" role="status">
            <Spinner />
            Freundesliste wird geladen …
          </p>
        ) : groups.length === 0 ? (
          <p className="friend-list-state">Keine Freunde in dieser Ansicht.</p>
        ) : (
          groups.map((group) => {
            const open = !closedGroups.has(group.category);
            const listId = `friend-group-${group.category}`;
            return (
              <section key={group.category} className="friend-group">
                <h2>
                  <button
                    type="button"
                    className="friend-group-head"
                    aria-expanded={open}
                    aria-controls={listId}
                    onClick={() => toggleGroup(group.category)}
                  >
                    <span className="friend-group-chevron" aria-hidden="true">
                      ›
                    </span>
                    <StatusDot tone={group.category === 'offline' ? 'offline' : 'online'} />
                    {group.title}
                    <span className="friend-group-count">({group.friends.length})</span>
                  </button>
                </h2>
                {open && (
                  <ul id={listId} className="friend-rows">
                    {group.friends.map((friend) => (
                      <FriendRow
                        key={friend.user_id}
                        friend={friend}
                        now={now}
                        selected={friend.user_id === selectedId}
                        onSelect={page.select}
                        onMessage={page.openChat}
                        onRemove={remove}
                        onBlock={block}
                      />
                    ))}
                  </ul>
                )}
              </section>
            );
          })
        )}
      </div>

      <button type="button" className="btn friend-add" onClick={() => page.setAddOpen(true)}>
        <Icon name="plus" size={16} />
        Freund hinzufügen
      </button>
    </section>
  );
}
