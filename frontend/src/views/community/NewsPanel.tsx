import { useState } from 'react';
import type { Announcement } from '../../bridge/generated/records';
import { Icon } from '../../components/Icon';
import { EmptyState, Panel } from '../../components/Panel';
import { AnnouncementCard } from './AnnouncementCard';
import { AnnouncementDialog } from './AnnouncementDialog';
import { searchAnnouncements } from './announcementSearch';

/** The announcements, searchable, each openable in a dialog. */
export function NewsPanel({ announcements }: { announcements: readonly Announcement[] }) {
  const [query, setQuery] = useState('');
  const [open, setOpen] = useState<Announcement | null>(null);
  const shown = searchAnnouncements(announcements, query);

  let content;
  if (shown.length > 0) {
    content = (
      <div className="news-cards">
        {shown.map((announcement) => (
          <AnnouncementCard key={announcement.id} announcement={announcement} onOpen={setOpen} />
        ))}
      </div>
    );
  } else if (announcements.length > 0) {
    content = (
      <EmptyState
        icon={<Icon name="news" size={26} />}
        title="Keine passenden Meldungen"
        text="Ändere den Suchbegriff."
      />
    );
  } else {
    content = (
      <EmptyState
        icon={<Icon name="news" size={26} />}
        title="Keine aktuellen Meldungen"
        text="Sobald Halvenkor neue Informationen veröffentlicht, erscheinen sie hier."
      />
    );
  }

  return (
    <Panel eyebrow="NEUIGKEITEN" heading="Aktuelles von Halvenkor" className="news-panel">
      <div className="news-tools">
        <label className="news-search">
          <Icon name="search" size={16} />
          <input
            type="search"
            className="text-field"
            value={query}
            placeholder="Neuigkeiten durchsuchen …"
            aria-label="Neuigkeiten durchsuchen"
            onChange={(event) => setQuery(event.target.value)}
          />
        </label>
        <span className="news-count" aria-live="polite">
          {shown.length} von {announcements.length} Einträgen
        </span>
      </div>
      {content}
      {open && <AnnouncementDialog announcement={open} onClose={() => setOpen(null)} />}
    </Panel>
  );
}
