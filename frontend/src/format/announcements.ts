import { statusLabel } from './platformStatus';

type Text = string | null | undefined;

const lower = (value: Text) => (value ?? '').toLowerCase();

export function priorityLabel(priority: Text): string {
  const value = lower(priority);
  if (['critical', 'urgent', 'high'].includes(value)) return 'Hoch';
  if (['low', 'minor'].includes(value)) return 'Niedrig';
  return 'Normal';
}

export function announcementStatusLabel(status: Text): string {
  const value = lower(status);
  if (['published', 'active', 'live'].includes(value)) return 'Veröffentlicht';
  if (['scheduled', 'planned'].includes(value)) return 'Geplant';
  if (['closed', 'resolved', 'ended'].includes(value)) return 'Beendet';
  return statusLabel(status);
}

export interface Categorised {
  category?: Text;
  type?: Text;
}

/** The tag of an announcement: its category, else its type, upper-cased. */
export function categoryLabel(announcement: Categorised): string {
  return (announcement.category || announcement.type || 'HALVENKOR').toUpperCase();
}

export interface Dated {
  published_at?: Text;
  created_at?: Text;
}

/** When an announcement counts as dated: its publication, else its creation. */
export function announcementDate(announcement: Dated): string {
  return announcement.published_at || announcement.created_at || '';
}
