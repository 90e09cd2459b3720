// Builds the simulator and starts its five listeners.
import http from "node:http";
import https from "node:https";
import net from "node:net";
import { SimClock, type ClockMode } from "./core/clock";
import { FaultTable } from "./core/faults";
import { makeRequestHandler, Router, type ListenerEnv } from "./core/http";
import { RequestLog, type ServiceName } from "./core/requestlog";
import { SecretLedger } from "./core/secrets";
import type { PublicUrls, Sim } from "./context";
import { setAssetBase } from "./data/catalog";
import { buildWorld } from "./data/scenarios";
import { registerAccount } from "./api/account";
import { registerCommerce } from "./api/commerce";
import { registerGameserverTools } from "./api/gameserver-tools";
import { registerGameservers } from "./api/gameservers";
import { registerMessages } from "./api/messages";
import { registerNotifications } from "./api/notifications";
import { registerPlatform } from "./api/platform";
import { registerSocial } from "./api/social";
import { registerVoice } from "./api/voice";
import { registerRealtime } from "./realtime/routes";
import { ssoRouter } from "./sso/routes";
import { SsoStore } from "./sso/store";
import { controlRouter } from "./control/routes";
import { generateTls, writeCa, type TlsMaterial } from "./updates/ca";
import { defaultUpdateConfig } from "./updates/config";
import { updatesRouter } from "./updates/routes";
import { webRouter } from "./web/site";

export interface Ports {
  sso: number;
  api: number;
  updates: number;
  control: number;
  web: number;
}

export const DEFAULT_PORTS: Ports = {
  sso: 47810,
  api: 47811,
  updates: 47812,
  control: 47813,
  web: 47814,
};

export interface SimOptions {
  ports?: Partial<Ports>;
  /** Where the CA certificate is written; null writes nothing. */
  caOut?: string | null;
  clock?: ClockMode;
  scenario?: string;
  keepAliveMs?: number;
  /** Reports unexpected handler errors (never request contents). */
  onError?: (err: unknown) => void;
}

export interface RunningSim {
  sim: Sim;
  urls: PublicUrls;
  ports: Ports;
  tls: TlsMaterial;
  /** Where the CA certificate was written, if anywhere. */
  caPath: string | null;
  close(): Promise<void>;
}

const HOST = "127.0.0.1";

function apiRouter(sim: Sim): Router {
  const r = new Router();
  registerAccount(r, sim);
  registerSocial(r, sim);
  registerMessages(r, sim);
  registerNotifications(r, sim);
  registerRealtime(r, sim);
  registerPlatform(r, sim);
  registerCommerce(r, sim);
  registerGameservers(r, sim);
  registerGameserverTools(r, sim);
  registerVoice(r, sim);
  return r;
}

function listen(server: net.Server, port: number): Promise<number> {
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, HOST, () => {
      server.off("error", reject);
      resolve((server.address() as net.AddressInfo).port);
    });
  });
}

export async function startSimulator(
  opts: SimOptions = {},
): Promise<RunningSim> {
  const ports = { ...DEFAULT_PORTS, ...opts.ports };
  const clock = new SimClock(opts.clock ?? "real");
  const tls = generateTls();
  if (opts.caOut) writeCa(opts.caOut, tls.caPem);

  const urls: PublicUrls = {
    sso: "",
    api: "",
    updatesHost: "",
    web: "",
    webSecure: "",
    control: "",
  };
  const sim: Sim = {
    clock,
    world: buildWorld(opts.scenario ?? "default", clock),
    sso: new SsoStore(clock),
    faults: new FaultTable(),
    log: new RequestLog(),
    secrets: new SecretLedger(),
    urls,
    updates: defaultUpdateConfig(clock.now()),
    keepAliveMs: opts.keepAliveMs ?? 15_000,
    streams: new Set(),
    reset(name: string) {
      for (const close of [...sim.streams]) close();
      clock.clearTasks();
      sim.sso.clear();
      sim.faults.clear();
      sim.log.clear();
      sim.updates = defaultUpdateConfig(clock.now());
      sim.world = buildWorld(name, clock);
    },
  };
  const env: ListenerEnv = {
    clock,
    log: sim.log,
    faults: sim.faults,
    onError: opts.onError,
  };
  const sockets = new Set<net.Socket>();
  const track = (s: net.Socket) => {
    sockets.add(s);
    s.on("close", () => sockets.delete(s));
  };
  const handler = (name: ServiceName, router: Router) =>
    makeRequestHandler(name, router, env);

  const ssoServer = http.createServer(handler("sso", ssoRouter(sim)));
  const apiServer = http.createServer(handler("api", apiRouter(sim)));
  const updatesServer = https.createServer(
    { key: tls.keyPem, cert: tls.certPem },
    handler("updates", updatesRouter(sim)),
  );
  const controlServer = http.createServer(
    handler(
      "control",
      controlRouter(sim, () => ({ urls, ports: bound })),
    ),
  );
  // The web port speaks plain HTTP and TLS: Stripe-style checkout links must be https.
  const webHandler = handler("web", webRouter(sim));
  const webPlain = http.createServer(webHandler);
  const webSecure = https.createServer(
    { key: tls.keyPem, cert: tls.certPem },
    webHandler,
  );
  const webServer = net.createServer((socket) => {
    socket.once("data", (first: Buffer) => {
      socket.pause();
      socket.unshift(first);
      (first[0] === 0x16 ? webSecure : webPlain).emit("connection", socket);
      process.nextTick(() => socket.resume());
    });
    socket.on("error", () => undefined);
  });
  const servers = [
    ssoServer,
    apiServer,
    updatesServer,
    controlServer,
    webServer,
  ];
  for (const s of servers) s.on("connection", track);
  for (const s of [
    ssoServer,
    apiServer,
    updatesServer,
    controlServer,
    webPlain,
    webSecure,
  ]) {
    (s as http.Server).keepAliveTimeout = 5_000;
  }

  const bound: Ports = { sso: 0, api: 0, updates: 0, control: 0, web: 0 };
  try {
    bound.sso = await listen(ssoServer, ports.sso);
    bound.api = await listen(apiServer, ports.api);
    bound.updates = await listen(updatesServer, ports.updates);
    bound.control = await listen(controlServer, ports.control);
    bound.web = await listen(webServer, ports.web);
  } catch (err) {
    for (const s of servers) if (s.listening) s.close();
    throw err;
  }
  urls.sso = `http://${HOST}:${bound.sso}`;
  urls.api = `http://${HOST}:${bound.api}`;
  urls.updatesHost = `${HOST}:${bound.updates}`;
  urls.web = `http://${HOST}:${bound.web}`;
  urls.webSecure = `https://${HOST}:${bound.web}`;
  urls.control = `http://${HOST}:${bound.control}`;
  setAssetBase(urls.web);

  const ticker =
    clock.mode === "real" ? setInterval(() => clock.runDue(), 250) : null;
  ticker?.unref();

  return {
    sim,
    urls,
    ports: bound,
    tls,
    caPath: opts.caOut ?? null,
    async close() {
      if (ticker) clearInterval(ticker);
      for (const close of [...sim.streams]) close();
      clock.clearTasks();
      await Promise.all(
        servers
          .map((s) => new Promise<void>((resolve) => s.close(() => resolve())))
          .concat(
            (async () => {
              for (const sock of sockets) sock.destroy();
            })(),
          ),
      );
    },
  };
}
