import type { AccountProfile } from '../../bridge/generated/records';
import { ErrorBar } from '../../components/ErrorBar';
import { Eyebrow } from '../../components/Eyebrow';
import type { FrameActions } from '../../frame/frameActions';
import type { Dashboard } from '../../frame/useDashboard';
import { formatWallet } from '../../format/money';
import { profileName } from '../../format/names';
import { FriendsShelf } from './FriendsShelf';
import { NewsShelf } from './NewsShelf';
import { QuickActions } from './QuickActions';
import { RentFeature } from './RentFeature';
import { ServersShelf } from './ServersShelf';
import { TradeFairBanner } from './TradeFairBanner';
import { homeData } from './homeData';
import './home.css';

export interface HomePageProps {
  profile: AccountProfile;
  /** The frame's dashboard: the home view only shows what the frame loaded. */
  board: Dashboard;
  actions: FrameActions;
  selectServer: (serverId: string | null) => void;
}

/** "Übersicht": servers, friends, news and wallet at a glance. */
export default function HomePage({ profile, board, actions, selectServer }: HomePageProps) {
  const data = homeData(board.dashboard);
  const openServers = (serverId?: string) => {
    if (serverId) {
      actions.openServer(serverId);
      return;
    }
    selectServer(null);
    actions.setSection('servers');
  };
  const openFriends = () => actions.setSection('friends');

  return (
    <div className="home-page" data-testid="home-page">
      <header className="home-head">
        <div className="home-head-titles">
          <Eyebrow>TAVONIX</Eyebrow>
          <h1>Übersicht</h1>
          <p>Willkommen zurück, {profileName(profile)}.</p>
        </div>
        <dl className="home-stats">
          <div className="home-stat" data-testid="home-stat-servers">
            <dt>Server online</dt>
            <dd>{data.onlineServers}</dd>
          </div>
          <div className="home-stat" data-testid="home-stat-friends">
            <dt>Freunde online</dt>
            <dd>{data.onlineFriends}</dd>
          </div>
          <div className="home-stat">
            <dt>Guthaben</dt>
            <dd>{formatWallet(board.dashboard?.wallet)}</dd>
          </div>
        </dl>
      </header>

      {board.error && <ErrorBar text={board.error} onRetry={board.reload} />}

      <TradeFairBanner onOpen={actions.openTradeFair} />

      <QuickActions
        actions={[
          {
            icon: 'servers',
            title: 'Meine Gameserver',
            subtitle: 'Serverstatus prüfen und verwalten',
            onClick: () => openServers(),
          },
          {
            icon: 'friends',
            title: 'Freunde & Chat',
            subtitle: 'Freunde sehen und Nachrichten schreiben',
            onClick: openFriends,
          },
          {
            icon: 'download',
            title: 'Vorgänge',
            subtitle: 'Updates, Backups und Installationen verfolgen',
            onClick: () => actions.setSection('downloads'),
          },
          {
            icon: 'help',
            title: 'Hilfe',
            subtitle: 'Antworten zu allen Tavonix-Bereichen',
            onClick: actions.openHelp,
          },
        ]}
      />

      <FriendsShelf friends={data.activeFriends} onOpen={openFriends} />
      <NewsShelf announcements={data.announcements} loading={board.loading} />
      <ServersShelf
        servers={data.servers}
        loading={board.loading}
        onOpen={openServers}
        onRent={actions.rent}
      />
      <RentFeature games={data.games} onRent={actions.rent} />
    </div>
  );
}
