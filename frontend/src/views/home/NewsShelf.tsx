import type { Announcement } from '../../bridge/generated/records';
import { CoverImage } from '../../components/CoverImage';
import { Icon } from '../../components/Icon';
import { EmptyState } from '../../components/Panel';
import { announcementDate, categoryLabel } from '../../format/announcements';
import { formatDayMonth } from '../../format/dates';
import { PlaceholderCards, Shelf } from './Shelf';

interface NewsShelfProps {
  announcements: readonly Announcement[];
  loading: boolean;
}

export function NewsShelf({ announcements, loading }: NewsShelfProps) {
  let content;
  if (loading) {
    content = (
      <div className="shelf-row" aria-busy="true">
        <PlaceholderCards className="home-news" />
      </div>
    );
  } else if (announcements.length === 0) {
    content = (
      <EmptyState icon={<Icon name="news" size={26} />} title="Keine aktuellen Meldungen" />
    );
  } else {
    content = (
      <div className="shelf-row">
        {announcements.map((announcement) => (
          <article key={announcement.id} className="home-news" data-testid="home-news">
            <CoverImage url={announcement.image_url} />
            <div className="home-news-content">
              <div className="home-news-meta">
                <span className="home-news-tag">{categoryLabel(announcement)}</span>
                <span>{formatDayMonth(announcementDate(announcement))}</span>
              </div>
              <h3>{announcement.title}</h3>
              <p>{announcement.summary || 'Aktuelle Information von Halvenkor.'}</p>
            </div>
          </article>
        ))}
      </div>
    );
  }
  return (
    <Shelf heading="Was ist neu?" subtitle="Neuigkeiten, Wartungen und Halvenkor-Updates">
      {content}
    </Shelf>
  );
}
