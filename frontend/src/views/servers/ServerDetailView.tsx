import type { ComponentType } from 'react';
import type { DashboardServer, GameserverDetail } from '../../bridge/generated/records';
import { AccessTab } from './access/AccessTab';
import { ActivityTab } from './activity/ActivityTab';
import { BackupsTab } from './backups/BackupsTab';
import { ConsoleTab } from './console/ConsoleTab';
import { FilesTab } from './files/FilesTab';
import { LogsTab } from './logs/LogsTab';
import { ModsTab } from './mods/ModsTab';
import { OverviewTab } from './overview/OverviewTab';
import { ServerStatusBadge } from './ServerStatusBadge';
import { ServerTabBar } from './ServerTabBar';
import { ServerVisualArt } from './ServerVisualArt';
import { SettingsTab } from './settings/SettingsTab';
import { regionLabel, serverVisual } from './serverCatalog';
import type { ServerTabProps } from './serverTab';
import type { ServerTabId } from './serverTabs';

interface ServerDetailViewProps {
  detail: GameserverDetail;
  initialServers: readonly DashboardServer[];
  tab: ServerTabId;
  onTab: (tab: ServerTabId) => void;
  onChanged: () => void;
}

// Every tab has its view; the record type keeps the table complete.
const tabViews: Record<ServerTabId, ComponentType<ServerTabProps>> = {
  overview: OverviewTab,
  backups: BackupsTab,
  settings: SettingsTab,
  console: ConsoleTab,
  files: FilesTab,
  logs: LogsTab,
  mods: ModsTab,
  access: AccessTab,
  activity: ActivityTab,
};

function TabView({ tab, ...props }: ServerTabProps & { tab: ServerTabId }) {
  const View = tabViews[tab];
  return <View {...props} />;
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
