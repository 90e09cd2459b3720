import type { Announcement } from '../../bridge/generated/records';
import { CoverImage } from '../../components/CoverImage';
import { Icon } from '../../components/Icon';
import {
  announcementDate,
  announcementStatusLabel,
  categoryLabel,
  priorityLabel,
} from '../../format/announcements';
import { formatDateTime } from '../../format/dates';

interface AnnouncementCardProps {
  announcement: Announcement;
  onOpen: (announcement: Announcement) => void;
}

export function AnnouncementCard({ announcement, onOpen }: AnnouncementCardProps) {
  return (
    <button
      type="button"
      className="news-card"
      data-testid="news-card"
      onClick={() => onOpen(announcement)}
    >
      {announcement.image_url && (
        <span className="news-card-image">
          <CoverImage url={announcement.image_url} />
        </span>
      )}
      <span className="news-card-body">
        <span className="news-card-meta">
          {categoryLabel(announcement)} · {formatDateTime(announcementDate(announcement))}
        </span>
        <strong className="news-card-title">{announcement.title}</strong>
        <span className="news-card-text">
          {announcement.summary || announcement.body || 'Aktuelle Information von Halvenkor.'}
        </span>
      </span>
      <span className="news-card-foot">
        <span className="badge">{priorityLabel(announcement.priority)}</span>
        <span className="badge news-card-status">
          {announcementStatusLabel(announcement.status)}
        </span>
        <span className="news-card-open">
          Öffnen
          <Icon name="chevron" size={14} />
        </span>
      </span>
    </button>
  );
}
