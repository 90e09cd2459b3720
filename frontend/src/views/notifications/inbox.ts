import { NotificationInbox, type NotificationItem } from '../../bridge/generated/records';

export type InboxFilter = 'all' | 'unread';

export const emptyInbox = NotificationInbox.createFrom({
  notifications: [],
  count: 0,
  unread_count: 0,
});

export function notificationCategoryLabel(type: string | null | undefined): string {
  const lower = (type ?? '').toLowerCase();
  if (lower.startsWith('support.')) return 'Support';
  if (lower.startsWith('announcement.')) return 'Halvenkor';
  if (lower.startsWith('subscription.')) return 'Vertrag & Zahlung';
  return 'Benachrichtigung';
}

function createdAt(item: NotificationItem): number {
  const time = Date.parse(item.created_at);
  return Number.isNaN(time) ? Number.NEGATIVE_INFINITY : time;
}

/** The items to list: the newest first, narrowed by filter and search text. */
export function shownNotifications(
  inbox: NotificationInbox,
  filter: InboxFilter,
  search: string,
): NotificationItem[] {
  const needle = search.trim().toLowerCase();
  return inbox.notifications
    .filter((item) => filter === 'all' || !item.read)
    .filter(
      (item) =>
        !needle ||
        [item.title, item.body, notificationCategoryLabel(item.type)]
          .join(' ')
          .toLowerCase()
          .includes(needle),
    )
    .sort((a, b) => createdAt(b) - createdAt(a));
}

const lowered = (count: number) => Math.max(0, count - 1);

/** The inbox with one item read; unchanged when it was read already or is unknown. */
export function markedRead(inbox: NotificationInbox, id: string): NotificationInbox {
  const item = inbox.notifications.find((entry) => entry.id === id);
  if (!item || item.read) return inbox;
  return {
    ...inbox,
    notifications: inbox.notifications.map((entry) =>
      entry.id === id ? { ...entry, read: true } : entry,
    ),
    unread_count: lowered(inbox.unread_count),
  };
}

export function markedAllRead(inbox: NotificationInbox): NotificationInbox {
  return {
    ...inbox,
    notifications: inbox.notifications.map((entry) => ({ ...entry, read: true })),
    unread_count: 0,
  };
}

/** The inbox without one item; the unread count drops only for an unread one. */
export function withoutItem(inbox: NotificationInbox, id: string): NotificationInbox {
  const item = inbox.notifications.find((entry) => entry.id === id);
  if (!item) return inbox;
  return {
    notifications: inbox.notifications.filter((entry) => entry.id !== id),
    count: lowered(inbox.count),
    unread_count: item.read ? inbox.unread_count : lowered(inbox.unread_count),
  };
}

/** The bell's badge: nothing without unread items, "99+" above 99. */
export function unreadBadge(unread: number): string {
  if (unread <= 0) return '';
  return unread > 99 ? '99+' : String(unread);
}
