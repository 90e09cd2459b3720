import { lazy, Suspense } from 'react';
import type {
  AccountProfile,
  DashboardServer,
  GameserverSummary,
} from '../bridge/generated/records';
import { Spinner } from '../components/Spinner';
import { SectionBoundary } from './SectionBoundary';
import type { FrameActions } from './frameActions';
import type { SectionId } from './sections';
import type { Dashboard } from './useDashboard';

// Loaded when the section first opens: it brings the chart library along.
const ServersPage = lazy(() => import('../views/servers/ServersPage'));
const HomePage = lazy(() => import('../views/home/HomePage'));
const CommunityPage = lazy(() => import('../views/community/CommunityPage'));
const OperationsPage = lazy(() => import('../views/operations/OperationsPage'));
const FriendsPage = lazy(() => import('../views/friends/FriendsPage'));
const SettingsPage = lazy(() => import('../views/settings/SettingsPage'));
const RentPage = lazy(() => import('../views/rent/RentPage'));
// The media library comes along with the voice section only.
const VoicePage = lazy(() => import('../views/voice/VoicePage'));

interface SectionContentProps {
  section: SectionId;
  servers: readonly DashboardServer[];
  selectedServerId: string | null;
  selectServer: (serverId: string | null) => void;
  onServersListed: (servers: readonly GameserverSummary[]) => void;
  profile: AccountProfile;
  onProfileChanged: (profile: AccountProfile) => void;
  board: Dashboard;
  actions: FrameActions;
}

function SectionLoading() {
  return (
    <div className="section-loading" role="status">
      <Spinner />
      Bereich wird geladen …
    </div>
  );
}

/** The view of one section; every section id has one. */
function SectionView({
  section,
  servers,
  selectedServerId,
  selectServer,
  onServersListed,
  profile,
  onProfileChanged,
  board,
  actions,
}: SectionContentProps) {
  switch (section) {
    case 'home':
      return (
        <HomePage profile={profile} board={board} actions={actions} selectServer={selectServer} />
      );
    case 'servers':
      return (
        <ServersPage
          initialServers={servers}
          selectedId={selectedServerId}
          onSelect={selectServer}
          onServersListed={onServersListed}
        />
      );
    case 'rent':
      return <RentPage onOrdered={board.reload} />;
    case 'friends':
      return (
        <FriendsPage
          friends={board.dashboard?.friends ?? []}
          onFriendsChanged={board.replaceFriends}
          ownUserId={profile.id}
        />
      );
    case 'voice':
      return <VoicePage />;
    case 'downloads':
      return <OperationsPage servers={servers} />;
    case 'community':
      return <CommunityPage announcements={board.dashboard?.announcements ?? []} />;
    case 'settings':
      return (
        <SettingsPage
          profile={profile}
          onProfileChanged={onProfileChanged}
          logout={actions.logout}
          openHelp={actions.openHelp}
          openAbout={actions.openAbout}
          openVoice={() => actions.setSection('voice')}
        />
      );
  }
}

/** The content root of the visible section. */
export function SectionContent({
  section,
  servers,
  selectedServerId,
  selectServer,
  onServersListed,
  profile,
  onProfileChanged,
  board,
  actions,
}: SectionContentProps) {
  return (
    <div className="section-root" data-testid={`section-${section}`}>
      <SectionBoundary key={section}>
        <Suspense fallback={<SectionLoading />}>
          <SectionView
            section={section}
            servers={servers}
            selectedServerId={selectedServerId}
            selectServer={selectServer}
            onServersListed={onServersListed}
            profile={profile}
            onProfileChanged={onProfileChanged}
            board={board}
            actions={actions}
          />
        </Suspense>
      </SectionBoundary>
    </div>
  );
}
