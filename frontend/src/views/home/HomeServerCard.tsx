import type { DashboardServer } from '../../bridge/generated/records';
import { Icon } from '../../components/Icon';
import { JoinButton } from '../../components/JoinButton';
import { StatusDot } from '../../components/StatusDot';
import { serverStatus } from '../../format/serverStatus';
import { ServerVisualArt } from '../servers/ServerVisualArt';
import { playersText, regionLabel, serverVisual } from '../servers/serverCatalog';

interface HomeServerCardProps {
  server: DashboardServer;
  onOpen: (serverId: string) => void;
}

/** A server at a glance: its look, state, players and the way in. */
export function HomeServerCard({ server, onOpen }: HomeServerCardProps) {
  const status = serverStatus(server);
  const visual = serverVisual(server, [server]);
  const joinSupported = server.connection?.join_supported === true;
  return (
    <article className="home-server" data-testid="home-server-card" data-tone={status.tone}>
      {/* The picture is a pointer target; the chevron button is the keyboard's way in. */}
      <div className="home-server-visual" onClick={() => onOpen(server.id)}>
        <ServerVisualArt
          coverUrl={visual.coverUrl}
          iconUrl={visual.iconUrl}
          className="home-server-art"
        />
        <span className="home-server-ribbon" data-tone={status.tone}>
          {status.label}
        </span>
        <span className="home-server-game">{visual.gameLabel}</span>
      </div>
      <div className="home-server-body">
        <div className="home-server-title">
          <StatusDot tone={status.tone} />
          <h3>{server.name}</h3>
        </div>
        <p className="home-server-line">
          <Icon name="pin" size={14} />
          {regionLabel(server)}
        </p>
        <p className="home-server-line">
          <span aria-hidden="true">◉</span>
          {playersText(visual)}
        </p>
        <div className="home-server-actions">
          {joinSupported && server.online ? (
            <JoinButton
              serverId={server.id}
              joinable
              disabledText="Für diesen Server ist direktes Beitreten derzeit nicht verfügbar."
            />
          ) : (
            <button type="button" className="btn btn-small" onClick={() => onOpen(server.id)}>
              <Icon name="servers" size={15} />
              Verwalten
            </button>
          )}
          <button
            type="button"
            className="icon-button"
            aria-label="Serverübersicht öffnen"
            title="Serverübersicht"
            onClick={() => onOpen(server.id)}
          >
            <Icon name="chevron" />
          </button>
        </div>
      </div>
    </article>
  );
}
