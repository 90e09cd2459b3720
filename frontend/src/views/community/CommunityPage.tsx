import type { Announcement } from '../../bridge/generated/records';
import { ErrorBar } from '../../components/ErrorBar';
import { Eyebrow } from '../../components/Eyebrow';
import { Icon } from '../../components/Icon';
import { Spinner } from '../../components/Spinner';
import { HistoryPanel } from '../status/HistoryPanel';
import { ServicesPanel } from '../status/ServicesPanel';
import { StatusHero } from '../status/StatusHero';
import { NewsPanel } from './NewsPanel';
import { ReviewsSection } from './ReviewsSection';
import { useCommunity } from './useCommunity';
import './community.css';

export interface CommunityPageProps {
  /** The dashboard's announcements, shown until the view's own load answers. */
  announcements: readonly Announcement[];
}

/** "Community & Status": platform status with its history, news and reviews. */
export default function CommunityPage({ announcements }: CommunityPageProps) {
  const community = useCommunity(announcements);
  return (
    <div className="community-page" data-testid="community-page">
      <header className="community-head">
        <div className="community-head-titles">
          <Eyebrow>HALVENKOR</Eyebrow>
          <h1>Community &amp; Status</h1>
          <p>Neuigkeiten, Wartungshinweise und der aktuelle Zustand der Halvenkor-Dienste.</p>
        </div>
        <button
          type="button"
          className="btn"
          disabled={community.loading}
          aria-busy={community.loading || undefined}
          onClick={community.reload}
        >
          {community.loading ? <Spinner size="small" /> : <Icon name="community" size={16} />}
          Status aktualisieren
        </button>
      </header>

      <StatusHero status={community.status} loading={community.loading} />

      {community.error && <ErrorBar text={community.error} onRetry={community.reload} />}

      <div className="community-status-grid">
        <ServicesPanel components={community.status?.components ?? []} />
        <HistoryPanel status={community.status} history={community.history} />
      </div>

      <NewsPanel announcements={community.announcements} />
      <ReviewsSection />
    </div>
  );
}
