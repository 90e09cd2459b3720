import type { GameserverDetail } from '../../bridge/generated/records';

/** What the page hands every detail tab. */
export interface ServerTabProps {
  detail: GameserverDetail;
  /** The server's display name (file names of downloads use it). */
  serverName: string;
  /** Reloads the page's detail and list after an action changed the server. */
  onChanged: () => void;
}
