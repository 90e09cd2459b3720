import { useState, type ReactNode } from 'react';
import type { NotificationItem } from '../../bridge/generated/records';
import { Eyebrow } from '../../components/Eyebrow';
import { Icon } from '../../components/Icon';
import { Spinner } from '../../components/Spinner';
import { formatDayMonthTime } from '../../format/dates';
import { notificationCategoryLabel, shownNotifications, type InboxFilter } from './inbox';
import type { NotificationCentre } from './useNotificationCentre';

interface NotificationPopoverProps {
  id: string;
  centre: NotificationCentre;
}

export function NotificationPopover({ id, centre }: NotificationPopoverProps) {
  const [filter, setFilter] = useState<InboxFilter>('all');
  const [search, setSearch] = useState('');
  const { inbox, loading, error } = centre;
  const shown = shownNotifications(inbox, filter, search);

  let list;
  if (shown.length > 0) {
    list = (
      <ul className="notification-list">
        {shown.map((item) => (
          <NotificationRow key={item.id} item={item} centre={centre} />
        ))}
      </ul>
    );
  } else if (loading) {
    list = (
      <p className="notification-loading" role="status">
        <Spinner size="small" />
        Wird geladen …
      </p>
    );
  } else if (search.trim()) {
    list = <Empty title="Keine passende Meldung" text="Versuche einen anderen Suchbegriff." />;
  } else {
    list = (
      <Empty
        title="Alles erledigt"
        text={
          filter === 'unread'
            ? 'Du hast keine ungelesenen Meldungen.'
            : 'Keine Benachrichtigungen vorhanden.'
        }
      />
    );
  }

  return (
    <section id={id} className="notification-popover" role="dialog" aria-label="Benachrichtigungen">
      <header className="notification-head">
        <div>
          <Eyebrow>TAVONIX</Eyebrow>
          <h2>Benachrichtigungen</h2>
        </div>
        {inbox.unread_count > 0 && (
          <button type="button" className="btn btn-small" onClick={centre.markAllRead}>
            <Icon name="check" size={14} />
            Alle gelesen
          </button>
        )}
      </header>

      <div className="notification-tools">
        <div className="notification-filters" role="group" aria-label="Filter">
          <FilterButton active={filter === 'all'} onClick={() => setFilter('all')}>
            Alle <span className="notification-filter-count">{inbox.count}</span>
          </FilterButton>
          <FilterButton active={filter === 'unread'} onClick={() => setFilter('unread')}>
            Neu <span className="notification-filter-count">{inbox.unread_count}</span>
          </FilterButton>
        </div>
        <label className="notification-search">
          <Icon name="search" size={14} />
          <input
            type="search"
            className="text-field"
            value={search}
            placeholder="Meldungen durchsuchen …"
            aria-label="Meldungen durchsuchen"
            onChange={(event) => setSearch(event.target.value)}
          />
        </label>
      </div>

      {error && (
        <button type="button" className="notification-error" onClick={centre.load}>
          {error} Erneut versuchen
        </button>
      )}

      <div className="notification-scroll">{list}</div>

      <footer className="notification-foot">
        Desktop-Meldungen können auch erscheinen, wenn Tavonix nur im Hintergrund läuft.
      </footer>
    </section>
  );
}

interface FilterButtonProps {
  active: boolean;
  onClick: () => void;
  children: ReactNode;
}

function FilterButton({ active, onClick, children }: FilterButtonProps) {
  return (
    <button type="button" className="notification-filter" aria-pressed={active} onClick={onClick}>
      {children}
    </button>
  );
}

function Empty({ title, text }: { title: string; text: string }) {
  return (
    <div className="notification-empty">
      <Icon name="bell" size={24} />
      <strong>{title}</strong>
      <p>{text}</p>
    </div>
  );
}

function NotificationRow({ item, centre }: { item: NotificationItem; centre: NotificationCentre }) {
  const category = notificationCategoryLabel(item.type);
  return (
    <li className="notification-item" data-read={item.read} data-testid="notification-item">
      <button type="button" className="notification-open" onClick={() => centre.open(item.id)}>
        <span className="notification-dot" aria-hidden="true" />
        <span className="notification-text">
          <span className="notification-category">{category}</span>
          <strong>{item.title || 'Tavonix'}</strong>
          <span className="notification-body">
            {item.body || 'Neue Information von Halvenkor.'}
          </span>
          <span className="notification-time">
            {formatDayMonthTime(item.created_at)}
            {item.read ? '' : ' · Neu'}
          </span>
        </span>
      </button>
      <button
        type="button"
        className="icon-button notification-delete"
        aria-label="Löschen"
        title="Löschen"
        onClick={() => centre.remove(item.id)}
      >
        <Icon name="close" size={15} />
      </button>
    </li>
  );
}
