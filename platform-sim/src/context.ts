// Everything a route handler may touch. The world is replaced on every reset.
import type { SimClock } from "./core/clock";
import type { FaultTable } from "./core/faults";
import type { RequestLog } from "./core/requestlog";
import type { SecretLedger } from "./core/secrets";
import type { World } from "./data/world";
import type { SsoStore } from "./sso/store";
import type { UpdateConfig } from "./updates/config";

export interface PublicUrls {
  sso: string;
  api: string;
  /** "host:port" of the update host, as the client is built against it. */
  updatesHost: string;
  web: string;
  webSecure: string;
  control: string;
}

export interface Sim {
  clock: SimClock;
  world: World;
  sso: SsoStore;
  faults: FaultTable;
  log: RequestLog;
  /** What was issued or given since the start; a reset keeps it. */
  secrets: SecretLedger;
  urls: PublicUrls;
  updates: UpdateConfig;
  /** Interval of SSE keep-alive comments in real milliseconds. */
  keepAliveMs: number;
  /** Closers of open event streams; a reset ends them all. */
  streams: Set<() => void>;
  reset(scenario: string): void;
}
