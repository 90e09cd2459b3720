import { useState } from 'react';
import type { DashboardServer } from '../bridge/generated/records';
import { Icon } from '../components/Icon';
import { StatusDot } from '../components/StatusDot';
import { serverStatus } from '../format/serverStatus';

interface ServerRowProps {
  server: DashboardServer;
  active: boolean;
  onOpen: (serverId: string) => void;
}

export function ServerRow({ server, active, onOpen }: ServerRowProps) {
  const status = serverStatus(server);
  const iconUrl = server.game?.icon_url ?? '';
  const [brokenIcon, setBrokenIcon] = useState('');
  return (
    <button
      type="button"
      className="server-row"
      data-testid="server-row"
      data-active={active}
      title={`${server.name} · ${status.label}`}
      onClick={() => onOpen(server.id)}
    >
      <span className="server-row-icon">
        {iconUrl && iconUrl !== brokenIcon ? (
          <img src={iconUrl} alt="" draggable={false} onError={() => setBrokenIcon(iconUrl)} />
        ) : (
          <Icon name="servers" size={15} />
        )}
      </span>
      <span className="server-row-name">{server.name}</span>
      <StatusDot tone={status.tone} />
    </button>
  );
}
