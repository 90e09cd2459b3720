import type { DashboardServer } from '../../bridge/generated/records';
import { EmptyState } from '../../components/Panel';
import { Icon } from '../../components/Icon';
import { Spinner } from '../../components/Spinner';
import { StatusDot } from '../../components/StatusDot';
import { serverStatus } from '../../format/serverStatus';
import { ServerDetailView } from './ServerDetailView';
import { ServerFilterBar } from './ServerFilterBar';
import { ServerVisualArt } from './ServerVisualArt';
import { regionLabel, serverVisual, type ListedServer } from './serverCatalog';
import { useServerFilter } from './useServerFilter';
import type { ServersPage } from './useServersPage';

interface ServerManagerProps {
  page: ServersPage;
  initialServers: readonly DashboardServer[];
  selectedId: string;
  onSelect: (serverId: string) => void;
}

/** Server list on the left, the chosen server's detail on the right. */
export function ServerManager({ page, initialServers, selectedId, onSelect }: ServerManagerProps) {
  const filter = useServerFilter(page.servers);
  let list;
  if (page.listLoading && page.servers.length === 0) {
    list = [0, 1, 2, 3, 4].map((index) => (
      <div key={index} className="server-list-card server-card-placeholder" />
    ));
  } else if (filter.shown.length > 0) {
    list = filter.shown.map((server) => (
      <ListCard
        key={server.id}
        server={server}
        initialServers={initialServers}
        selected={server.id === selectedId}
        onSelect={onSelect}
      />
    ));
  } else {
    list = <p className="server-list-empty">Keine passenden Server</p>;
  }

  let detail;
  if (page.detail) {
    detail = (
      <ServerDetailView
        detail={page.detail}
        initialServers={initialServers}
        tab={page.tab}
        onTab={page.setTab}
        onChanged={page.detailChanged}
      />
    );
  } else if (page.detailLoading) {
    detail = (
      <div className="server-detail-loading" role="status">
        <Spinner />
        Serverdetails werden geladen …
      </div>
    );
  } else {
    detail = (
      <EmptyState
        icon={<Icon name="servers" size={28} />}
        title="Keinen Gameserver ausgewählt"
        text="Wähle links einen deiner Gameserver aus."
      />
    );
  }

  return (
    <div className="server-manager">
      <aside className="server-manager-list" aria-label="Deine Server">
        <ServerFilterBar state={filter} placeholder="Server suchen …" compact />
        <div className="server-list" aria-busy={page.listLoading && page.servers.length === 0}>
          {list}
        </div>
      </aside>
      <div className="server-manager-detail" aria-busy={page.detailLoading}>
        {detail}
      </div>
    </div>
  );
}

interface ListCardProps {
  server: ListedServer;
  initialServers: readonly DashboardServer[];
  selected: boolean;
  onSelect: (serverId: string) => void;
}

function ListCard({ server, initialServers, selected, onSelect }: ListCardProps) {
  const visual = serverVisual(server, initialServers);
  const status = serverStatus(server);
  return (
    <button
      type="button"
      className="server-list-card"
      data-testid="server-list-card"
      aria-current={selected ? 'true' : undefined}
      onClick={() => onSelect(server.id)}
    >
      <ServerVisualArt
        coverUrl={visual.coverUrl}
        iconUrl={visual.iconUrl}
        className="server-list-art"
      />
      <span className="server-list-text">
        <strong>{server.name}</strong>
        <span className="server-list-game">{visual.gameLabel}</span>
        <span className="server-list-state">
          <StatusDot tone={status.tone} />
          {status.label} · {regionLabel(server)}
        </span>
      </span>
      <Icon name="chevron" size={16} />
    </button>
  );
}
