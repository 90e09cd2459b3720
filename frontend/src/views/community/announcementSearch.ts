import type { Announcement } from '../../bridge/generated/records';
import { categoryLabel } from '../../format/announcements';

/** The announcements whose texts or category contain the query; all for a blank query. */
export function searchAnnouncements(
  announcements: readonly Announcement[],
  query: string,
): Announcement[] {
  const needle = query.trim().toLowerCase();
  if (!needle) return [...announcements];
  return announcements.filter((announcement) =>
    [
      announcement.title,
      announcement.summary ?? '',
      announcement.body ?? '',
      categoryLabel(announcement),
    ]
      .join(' ')
      .toLowerCase()
      .includes(needle),
  );
}
