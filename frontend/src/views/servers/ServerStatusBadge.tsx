import { Spinner } from '../../components/Spinner';
import { StatusDot } from '../../components/StatusDot';
import { serverStatus, type ServerState } from '../../format/serverStatus';

/** Dot and status label; a small spinner while the server is changing state. */
export function ServerStatusBadge({ server }: { server: ServerState }) {
  const status = serverStatus(server);
  return (
    <span className="server-status-badge" data-tone={status.tone}>
      {status.busy ? <Spinner size="small" /> : <StatusDot tone={status.tone} />}
      {status.label}
    </span>
  );
}
