import type { DashboardServer, GameserverDetail } from '../../bridge/generated/records';
import { ActivityTab } from './activity/ActivityTab';
import { BackupsTab } from './backups/BackupsTab';
import { ComingTab } from './ComingTab';
import { OverviewTab } from './overview/OverviewTab';
import { ServerStatusBadge } from './ServerStatusBadge';
import { ServerTabBar } from './ServerTabBar';
import { ServerVisualArt } from './ServerVisualArt';
import { SettingsTab } from './settings/SettingsTab';
import { regionLabel, serverVisual } from './serverCatalog';
import type { ServerTabProps } from './serverTab';
import { serverTabs, type ServerTabId } from './serverTabs';

interface ServerDetailViewProps {
  detail: GameserverDetail;
  initialServers: readonly DashboardServer[];
  tab: ServerTabId;
  onTab: (tab: ServerTabId) => void;
  onChanged: () => void;
}

function TabView({ tab, ...props }: ServerTabProps & { tab: ServerTabId }) {
  switch (tab) {
    case 'overview':
      return <OverviewTab {...props} />;
    case 'backups':
      return <BackupsTab {...props} />;
    case 'settings':
      return <SettingsTab {...props} />;
    case 'activity':
      return <ActivityTab {...props} />;
    default:
      return <ComingTab label={serverTabs.find((entry) => entry.id === tab)?.label ?? ''} />;
  }
}

/** Header with the server's look and state, the tab bar and the current tab. */
export function ServerDetailView({
  detail,
  initialServers,
  tab,
  onTab,
  onChanged,
}: ServerDetailViewProps) {
  const visual = serverVisual(detail, initialServers);
  return (
    <section className="server-detail" aria-label={detail.name}>
      <header className="server-detail-head">
        <ServerVisualArt
          coverUrl={visual.coverUrl}
          iconUrl={visual.iconUrl}
          className="server-detail-art"
        />
        <div className="server-detail-titles">
          <span className="server-detail-game">{visual.gameLabel}</span>
          <h2>{detail.name}</h2>
          <span className="server-detail-state">
            <ServerStatusBadge server={detail} />
            <span>· {regionLabel(detail)}</span>
          </span>
        </div>
      </header>
      <ServerTabBar detail={detail} tab={tab} onTab={onTab} />
      <div
        className="server-tab-view"
        role="tabpanel"
        id={`server-tab-${tab}`}
        aria-labelledby={`server-tab-button-${tab}`}
      >
        {/* A new server or tab starts its view afresh: its state and timers go with it. */}
        <TabView
          key={`${detail.id}:${tab}`}
          tab={tab}
          detail={detail}
          serverName={detail.name}
          onChanged={onChanged}
        />
      </div>
    </section>
  );
}
