// Command line entry: starts the simulator on the local profile's fixed ports.
import { resolve } from "node:path";
import { DEFAULT_PORTS, startSimulator, type Ports } from "./server";
import { SCENARIOS } from "./data/scenarios";

const USAGE = `Halvenkor-Plattformsimulator

  npm --prefix platform-sim start [-- Optionen]

Optionen:
  --sso-port N       SSO-Dienst            (Standard ${DEFAULT_PORTS.sso})
  --api-port N       Kunden-API            (Standard ${DEFAULT_PORTS.api})
  --updates-port N   Update-Host, HTTPS    (Standard ${DEFAULT_PORTS.updates})
  --control-port N   Steuer-API für Tests  (Standard ${DEFAULT_PORTS.control})
  --web-port N       Webseite und Checkout (Standard ${DEFAULT_PORTS.web})
                     0 wählt einen freien Port.
  --ca-out PFAD      CA-Zertifikat des Update-Hosts (Standard ../.sim/update-ca.pem)
  --scenario NAME    ${SCENARIOS.join(", ")} (Standard default)
  --manual-clock     Simulierte Zeit läuft nur über die Steuer-API weiter
  --keepalive-ms N   Abstand der SSE-Keep-alive-Kommentare (Standard 15000)
`;

function parse(argv: string[]) {
  const ports: Partial<Ports> = {};
  const out = {
    ports,
    caOut: resolve(__dirname, "..", "..", "..", ".sim", "update-ca.pem"),
    scenario: "default",
    manual: false,
    keepAliveMs: 15_000,
  };
  const portFlags: Record<string, keyof Ports> = {
    "--sso-port": "sso",
    "--api-port": "api",
    "--updates-port": "updates",
    "--control-port": "control",
    "--web-port": "web",
  };
  for (let i = 0; i < argv.length; i++) {
    const flag = argv[i];
    const value = () => {
      const v = argv[++i];
      if (v === undefined) throw new Error(`${flag} braucht einen Wert`);
      return v;
    };
    if (flag === "--help" || flag === "-h") {
      process.stdout.write(USAGE);
      process.exit(0);
    } else if (flag in portFlags) {
      const n = Number(value());
      if (!Number.isInteger(n) || n < 0 || n > 65535)
        throw new Error(`${flag}: ungültiger Port`);
      ports[portFlags[flag]] = n;
    } else if (flag === "--ca-out") out.caOut = resolve(value());
    else if (flag === "--scenario") {
      out.scenario = value();
      if (!(SCENARIOS as readonly string[]).includes(out.scenario))
        throw new Error(`unbekanntes Szenario ${out.scenario}`);
    } else if (flag === "--manual-clock") out.manual = true;
    else if (flag === "--keepalive-ms")
      out.keepAliveMs = Math.max(100, Number(value()) || 15_000);
    else throw new Error(`unbekannte Option ${flag}\n\n${USAGE}`);
  }
  return out;
}

async function main(): Promise<void> {
  let args;
  try {
    args = parse(process.argv.slice(2));
  } catch (err) {
    process.stderr.write(`${(err as Error).message}\n`);
    process.exit(2);
  }
  const running = await startSimulator({
    ports: args.ports,
    caOut: args.caOut,
    scenario: args.scenario,
    clock: args.manual ? "manual" : "real",
    keepAliveMs: args.keepAliveMs,
    onError: (err) =>
      process.stderr.write(
        `[sim] interner Fehler: ${(err as Error)?.stack ?? String(err)}\n`,
      ),
  });
  const u = running.urls;
  const demo = [...running.sim.world.users.values()].filter((x) => x.demo);
  process.stdout.write(
    [
      "Halvenkor-Plattformsimulator läuft:",
      `  SSO             ${u.sso}/api/v1/auth/sso/authorize`,
      `  Kunden-API      ${u.api}/api/v1/`,
      `  Update-Host     https://${u.updatesHost}/updates_tavonix/  (CA: ${args.caOut})`,
      `  Webseite        ${u.web}/  ·  ${u.web}/gamescom  ·  Checkout auch über ${u.webSecure}`,
      `  Steuer-API      ${u.control}/control/health`,
      `  Szenario        ${running.sim.world.scenario}${args.manual ? " (manuelle Uhr)" : ""}`,
      `  Demo-Konten     ${demo.map((d) => d.email).join(", ")} – Passwort steht auf der Anmeldeseite`,
      "Beenden mit Strg+C.",
      "",
    ].join("\n"),
  );
  let stopping = false;
  const stop = (signal: string) => {
    if (stopping) return;
    stopping = true;
    process.stdout.write(`\n${signal} empfangen, fahre herunter …\n`);
    const force = setTimeout(() => process.exit(1), 3_000);
    force.unref();
    running.close().then(
      () => process.exit(0),
      () => process.exit(1),
    );
  };
  process.on("SIGINT", () => stop("SIGINT"));
  process.on("SIGTERM", () => stop("SIGTERM"));
}

main().catch((err) => {
  process.stderr.write(`Start fehlgeschlagen: ${(err as Error).message}\n`);
  process.exit(1);
});
