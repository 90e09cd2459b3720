import type { DashboardServer } from '../../bridge/generated/records';
import { EmptyState } from '../../components/Panel';
import { Icon } from '../../components/Icon';
import { ServerFilterBar } from './ServerFilterBar';
import { ServerStatusBadge } from './ServerStatusBadge';
import { ServerVisualArt } from './ServerVisualArt';
import { playersText, regionLabel, serverVisual, type ListedServer } from './serverCatalog';
import { useServerFilter } from './useServerFilter';

interface ServerCatalogueProps {
  servers: readonly ListedServer[];
  initialServers: readonly DashboardServer[];
  loading: boolean;
  onSelect: (serverId: string) => void;
}

/** Every server as a card, with search and filters. */
export function ServerCatalogue({
  servers,
  initialServers,
  loading,
  onSelect,
}: ServerCatalogueProps) {
  const filter = useServerFilter(servers);
  let content;
  if (loading && servers.length === 0) {
    content = (
      <div className="server-cards" aria-busy="true" aria-label="Server werden geladen">
        {[0, 1, 2, 3].map((index) => (
          <div key={index} className="server-card server-card-placeholder" />
        ))}
      </div>
    );
  } else if (filter.shown.length > 0) {
    content = (
      <div className="server-cards">
        {filter.shown.map((server) => (
          <CatalogueCard
            key={server.id}
            server={server}
            initialServers={initialServers}
            onSelect={onSelect}
          />
        ))}
      </div>
    );
  } else {
    content = (
      <EmptyState
        icon={<Icon name="servers" size={28} />}
        title="Keine passenden Gameserver"
        text="Dein Filter liefert aktuell keine Server."
      />
    );
  }
  return (
    <section className="server-catalogue" aria-label="Serverkatalog">
      <ServerFilterBar state={filter} placeholder="Server, Spiel oder Region suchen …" />
      {content}
    </section>
  );
}

interface CatalogueCardProps {
  server: ListedServer;
  initialServers: readonly DashboardServer[];
  onSelect: (serverId: string) => void;
}

function CatalogueCard({ server, initialServers, onSelect }: CatalogueCardProps) {
  const visual = serverVisual(server, initialServers);
  return (
    // The whole card is a pointer target; its button is the keyboard's way in.
    <article className="server-card" data-testid="server-card" onClick={() => onSelect(server.id)}>
      <div className="server-card-visual">
        <ServerVisualArt
          coverUrl={visual.coverUrl}
          iconUrl={visual.iconUrl}
          className="server-card-art"
        />
        <span className="server-card-game">{visual.gameLabel}</span>
      </div>
      <div className="server-card-body">
        <h2>{server.name}</h2>
        <ServerStatusBadge server={server} />
        <p className="server-card-line">
          <Icon name="users" size={15} />
          {playersText(visual)}
        </p>
        <p className="server-card-line">
          <Icon name="pin" size={15} />
          {regionLabel(server)}
        </p>
        <button
          type="button"
          className="btn btn-small server-card-manage"
          onClick={(event) => {
            event.stopPropagation();
            onSelect(server.id);
          }}
        >
          <Icon name="servers" size={15} />
          Server verwalten
        </button>
      </div>
    </article>
  );
}
