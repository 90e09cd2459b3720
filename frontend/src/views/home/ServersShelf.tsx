import type { DashboardServer } from '../../bridge/generated/records';
import { Icon } from '../../components/Icon';
import { EmptyState } from '../../components/Panel';
import { HomeServerCard } from './HomeServerCard';
import { PlaceholderCards, Shelf } from './Shelf';

interface ServersShelfProps {
  servers: readonly DashboardServer[];
  loading: boolean;
  onOpen: (serverId?: string) => void;
  onRent: () => void;
}

export function ServersShelf({ servers, loading, onOpen, onRent }: ServersShelfProps) {
  let content;
  if (loading) {
    content = (
      <div className="home-servers" aria-busy="true">
        <PlaceholderCards className="home-server" />
      </div>
    );
  } else if (servers.length === 0) {
    content = (
      <div className="home-servers-empty">
        <EmptyState
          icon={<Icon name="servers" size={26} />}
          title="Noch kein Gameserver"
          text="Miete deinen ersten Halvenkor Gameserver direkt über Tavonix."
        />
        <button type="button" className="btn btn-primary" onClick={onRent}>
          Gameserver mieten
        </button>
      </div>
    );
  } else {
    content = (
      <div className="home-servers">
        {servers.map((server) => (
          <HomeServerCard key={server.id} server={server} onOpen={onOpen} />
        ))}
      </div>
    );
  }
  return (
    <Shelf
      heading="Deine Gameserver"
      subtitle="Schneller Zugriff auf Status, Spieler und Verwaltung"
      link={{ label: 'Alle Server', onClick: () => onOpen() }}
    >
      {content}
    </Shelf>
  );
}
