import type { Announcement } from '../../bridge/generated/records';
import { CoverImage } from '../../components/CoverImage';
import { Icon } from '../../components/Icon';
import { ModalDialog } from '../../components/ModalDialog';
import {
  announcementDate,
  announcementStatusLabel,
  categoryLabel,
  priorityLabel,
} from '../../format/announcements';
import { formatDateTime } from '../../format/dates';

interface AnnouncementDialogProps {
  announcement: Announcement;
  onClose: () => void;
}

/** One announcement in full. */
export function AnnouncementDialog({ announcement, onClose }: AnnouncementDialogProps) {
  return (
    <ModalDialog label={announcement.title} onClose={onClose} className="announcement-dialog">
      <header className="announcement-head">
        <CoverImage url={announcement.image_url} />
        <div className="announcement-head-text">
          <span className="announcement-meta">
            {categoryLabel(announcement)} · {formatDateTime(announcementDate(announcement))}
          </span>
          <h2>{announcement.title}</h2>
          <p>{announcement.summary || 'Halvenkor Information'}</p>
        </div>
        <button type="button" className="icon-button" aria-label="Schließen" onClick={onClose}>
          <Icon name="close" />
        </button>
      </header>
      <div className="announcement-body selectable">
        {announcement.body ||
          announcement.summary ||
          'Für diese Meldung wurde kein zusätzlicher Text veröffentlicht.'}
      </div>
      <footer className="announcement-foot">
        <span>Wichtigkeit: {priorityLabel(announcement.priority)}</span>
        <span>Status: {announcementStatusLabel(announcement.status)}</span>
        {announcement.starts_at && <span>Start: {formatDateTime(announcement.starts_at)}</span>}
        {announcement.ends_at && <span>Ende: {formatDateTime(announcement.ends_at)}</span>}
      </footer>
    </ModalDialog>
  );
}
