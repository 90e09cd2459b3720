import type { DashboardServer, GameserverSummary } from '../../bridge/generated/records';
import { Icon } from '../../components/Icon';
import { Spinner } from '../../components/Spinner';
import { ServerCatalogue } from './ServerCatalogue';
import { ServerManager } from './ServerManager';
import { useServersPage } from './useServersPage';
import './servers.css';

export interface ServersPageProps {
  /** The dashboard's servers: they carry the game's look and the player counts. */
  initialServers: readonly DashboardServer[];
  selectedId: string | null;
  onSelect: (serverId: string | null) => void;
  /** Every fresh list, so the frame's own server list follows state changes. */
  onServersListed?: (servers: readonly GameserverSummary[]) => void;
}

/** "Meine Server": the catalogue, or the manager once a server is chosen. */
export default function ServersPage({
  initialServers,
  selectedId,
  onSelect,
  onServersListed,
}: ServersPageProps) {
  const page = useServersPage(initialServers, selectedId, onSelect, onServersListed);

  return (
    <div className="servers-page" data-testid="servers-page">
      <header className="servers-head">
        <div className="servers-head-titles">
          {selectedId && (
            <button
              type="button"
              className="btn btn-ghost btn-small"
              onClick={() => onSelect(null)}
            >
              ‹ Serverübersicht
            </button>
          )}
          <h1>Meine Server</h1>
          <p>
            {selectedId
              ? 'Status, Backups, Einstellungen und weitere Funktionen deines Servers.'
              : 'Deine Halvenkor Gameserver zentral verwalten.'}
          </p>
        </div>
        <button
          type="button"
          className="btn"
          disabled={page.listLoading}
          aria-busy={page.listLoading}
          onClick={page.loadList}
        >
          {page.listLoading ? <Spinner size="small" /> : <Icon name="servers" size={16} />}
          Aktualisieren
        </button>
      </header>

      {page.error && (
        <div className="servers-error" role="alert">
          <Icon name="shield" size={18} />
          <span>{page.error}</span>
          <button type="button" className="btn btn-small" onClick={page.retry}>
            Erneut laden
          </button>
        </div>
      )}

      {selectedId ? (
        <ServerManager
          page={page}
          initialServers={initialServers}
          selectedId={selectedId}
          onSelect={onSelect}
        />
      ) : (
        <ServerCatalogue
          servers={page.servers}
          initialServers={initialServers}
          loading={page.listLoading}
          onSelect={onSelect}
        />
      )}
    </div>
  );
}
