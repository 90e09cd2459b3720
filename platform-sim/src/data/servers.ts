// Construction of demo game servers with files, logs, console and settings.
import { createHash } from "node:crypto";
import { gameById, type GameDef } from "./catalog";
import type { Capabilities, FileNode, GameServer, World } from "./world";

export const FULL_CAPS: Capabilities = {
  lifecycle: { start: true, stop: true, status: true, restart: true },
  backups: { list: true, create: true, restore: true, delete: true },
  console: { read: true, write: true },
  files: { read: true, write: true },
  settings: { read: true, write: true },
};

export const LIMITED_CAPS: Capabilities = {
  lifecycle: { start: true, stop: true, status: true, restart: false },
  backups: { list: true, create: false, restore: false, delete: false },
  console: { read: true, write: false },
  files: { read: true, write: false },
  settings: { read: true, write: false },
};

export const STATUS_ONLY_CAPS: Capabilities = {
  lifecycle: { start: false, stop: false, status: true, restart: false },
  backups: { list: false, create: false, restore: false, delete: false },
  console: { read: false, write: false },
  files: { read: false, write: false },
  settings: { read: false, write: false },
};

export interface ServerSeed {
  id: string;
  name: string;
  game: string;
  state: "running" | "stopped" | "error";
  caps?: Capabilities;
  slots?: number;
  players?: number;
  region?: "fra" | "nbg" | "ams";
  ageDays?: number;
  updateReady?: boolean;
}

const REGIONS = {
  fra: { code: "eu-central-fra", label: "Frankfurt am Main" },
  nbg: { code: "eu-central-nbg", label: "Nürnberg" },
  ams: { code: "eu-west-ams", label: "Amsterdam" },
};

let portCounter = 0;

function fileTree(
  world: World,
  g: GameDef,
  name: string,
): Map<string, FileNode> {
  const at = world.iso(-3 * 3600_000);
  const files = new Map<string, FileNode>();
  const dir = (root: string, path: string) =>
    files.set(`${root}:${path}`, {
      directory: true,
      content: Buffer.alloc(0),
      modified_at: at,
    });
  const file = (root: string, path: string, content: string | Buffer) =>
    files.set(`${root}:${path}`, {
      directory: false,
      content: Buffer.isBuffer(content)
        ? content
        : Buffer.from(content, "utf8"),
      modified_at: at,
    });
  dir("server", "");
  dir("config", "");
  dir("logs", "");
  switch (g.game_id) {
    case "minecraft":
      file(
        "server",
        "server.properties",
        `motd=${name}\ndifficulty=normal\nmax-players=20\npvp=true\nview-distance=10\n`,
      );
      file("server", "eula.txt", "eula=true\n");
      dir("server", "plugins");
      file(
        "server",
        "plugins/EssentialsX.jar",
        Buffer.from("PK\u0003\u0004EssentialsX-Platzhalter", "latin1"),
      );
      dir("server", "world");
      file(
        "server",
        "world/level.dat",
        Buffer.from([
          0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03,
        ]),
      );
      file("config", "ops.json", "[]\n");
      file(
        "config",
        "whitelist.json",
        '[\n  {"uuid": "3f1c2a9e-0000-4000-8000-000000000001", "name": "LenaH"}\n]\n',
      );
      break;
    case "valheim":
      file(
        "server",
        "start_server.sh",
        '#!/bin/sh\n./valheim_server.x86_64 -name "$NAME" -port 2456 -world Midgard\n',
      );
      dir("server", "BepInEx");
      dir("server", "BepInEx/plugins");
      file(
        "server",
        "BepInEx/plugins/PlantEverything.dll",
        Buffer.from("MZ Platzhalter", "latin1"),
      );
      dir("server", "worlds_local");
      file(
        "server",
        "worlds_local/Midgard.fwl",
        Buffer.from([
          0x4d, 0x69, 0x64, 0x67, 0x61, 0x72, 0x64, 0x00, 0x01, 0x02,
        ]),
      );
      file(
        "config",
        "adminlist.txt",
        "// Steam-IDs der Admins\n76561198000000001\n",
      );
      file("config", "permittedlist.txt", "// Erlaubte Spieler\n");
      break;
    default:
      file("server", "README.txt", `${g.name} – Serverdateien von ${name}.\n`);
      dir("server", "saves");
      file("config", "server.cfg", `hostname "${name}"\nmaxplayers 16\n`);
  }
  file("logs", "latest.log", "");
  return files;
}

export function logLines(
  world: World,
  g: GameDef,
  name: string,
  running: boolean,
): string[] {
  const base = world.clock.nowMs() - 40 * 60_000;
  const t = (m: number) =>
    new Date(base + m * 60_000).toISOString().replace("T", " ").slice(0, 19);
  const lines = [
    `[${t(0)}] [INFO] Halvenkor Agent 3.4.1 bereitet ${g.name} vor`,
    `[${t(0)}] [INFO] Serverversion ${g.server_version}`,
    `[${t(1)}] [INFO] Lade Welt für „${name}“`,
    `[${t(2)}] [INFO] Netzwerk bereit auf Port ${g.default_port}`,
  ];
  for (let i = 3; i < 36; i++) {
    lines.push(
      `[${t(i)}] [INFO] Autosave abgeschlossen (${(120 + i * 7) % 900} ms)`,
    );
    if (i % 9 === 0)
      lines.push(
        `[${t(i)}] [WARN] Tick-Dauer kurzzeitig erhöht (${52 + i} ms)`,
      );
  }
  lines.push(
    running
      ? `[${t(38)}] [INFO] Server läuft`
      : `[${t(38)}] [INFO] Server wurde gestoppt`,
  );
  return lines;
}

export function makeServer(
  world: World,
  owner: string,
  seed: ServerSeed,
): GameServer {
  const g = gameById(seed.game);
  if (!g) throw new Error(`unknown game ${seed.game}`);
  const now = world.iso();
  const created = world.iso(-(seed.ageDays ?? 60) * 86400_000);
  const running = seed.state === "running";
  portCounter += 1;
  const port = g.default_port + (portCounter % 40) * 10;
  const settings: Record<string, unknown> = {};
  for (const f of g.fields)
    settings[f.key] =
      f.key.includes("name") || f.key === "hostname" || f.key === "motd"
        ? seed.name
        : f.default;
  const username = `hv-${seed.id
    .replace(/[^a-z0-9]/gi, "")
    .slice(-8)
    .toLowerCase()}`;
  const s: GameServer = {
    id: seed.id,
    owner,
    name: seed.name,
    game_type: g.game_id,
    slots: seed.slots ?? 10,
    memory_gb: g.game_id === "ark_sa" ? 16 : 6,
    storage_gb: g.game_id === "ark_sa" ? 80 : 30,
    backup_limit: 5,
    mods_supported: g.mods.length > 0,
    ftp_supported: true,
    region: REGIONS[seed.region ?? "fra"],
    desired_state: seed.state === "error" ? "running" : seed.state,
    observed_state: seed.state,
    online: running,
    last_observed_at: world.iso(-20_000),
    created_at: created,
    updated_at: world.iso(-3600_000),
    started_at: running ? world.iso(-(3 * 3600_000 + 17 * 60_000)) : null,
    capabilities: seed.caps ?? FULL_CAPS,
    host: `${seed.region ?? "fra"}-${(portCounter % 7) + 1}.gs.halvenkor.de`,
    port,
    query_port: port + 1,
    server_version: g.server_version,
    players_current: running ? (seed.players ?? 2) : 0,
    update_ready: seed.updateReady ?? true,
    reinstall_ready: true,
    used_bytes: 2_700_000_000 + (portCounter % 5) * 850_000_000,
    busy: null,
    failNext: false,
    backups: [],
    settings,
    applied_settings: { ...settings },
    settings_version: 3,
    applied_version: 3,
    settings_apply_status: "applied",
    settings_updated_at: world.iso(-2 * 86400_000),
    settings_applied_at: world.iso(-2 * 86400_000 + 60_000),
    console: running
      ? [
          `[Halvenkor] Konsole verbunden mit ${seed.name}`,
          `Server läuft, ${seed.players ?? 2} Spieler online`,
        ]
      : [`[Halvenkor] ${seed.name} ist gestoppt`],
    files: fileTree(world, g, seed.name),
    logs: logLines(world, g, seed.name, running),
    mods: g.mods.map((m, i) => ({ ...m, enabled: i < 2 })),
    password: {
      secret: "wikinger",
      version: 2,
      applied_version: 2,
      apply_status: "applied",
      updated_at: world.iso(-5 * 86400_000),
      last_applied_at: world.iso(-5 * 86400_000),
    },
    sftp: {
      status: "disabled",
      username,
      authentication: null,
      public_key_fingerprint: null,
      managed_key: false,
      private_key_pem: null,
      password: null,
    },
    admins: [
      {
        platform: "steam",
        userid: "76561198000000001",
        name: "LenaH",
        role: "owner",
        permission_level: 100,
      },
      {
        platform: "steam",
        userid: "76561198000000042",
        name: "Mara",
        role: "moderator",
        permission_level: 50,
      },
    ],
    metrics_refreshed_at: now,
  };
  if (seed.state === "error") {
    s.logs.push(`[Halvenkor] Prozess beendet mit Exit-Code 1`);
    s.console.push("Fehler: Spielserver-Prozess unerwartet beendet");
  }
  const backupAt = (d: number) => world.iso(-d * 86400_000);
  if (s.capabilities.backups.list) {
    s.backups = [3, 1].map((d, i) => ({
      id: `bkp_${seed.id.slice(3)}_${i + 1}`,
      gameserver_id: seed.id,
      status: "completed",
      operation: "backup",
      trigger_type: i === 0 ? "scheduled" : "manual",
      size_bytes: 480_000_000 + i * 37_000_000,
      created_at: backupAt(d),
      completed_at: world.iso(-d * 86400_000 + 90_000),
      restored_at: null,
      updated_at: world.iso(-d * 86400_000 + 90_000),
    }));
  }
  return s;
}

/** SHA256 fingerprint in OpenSSH style of a public key line. */
export function sshFingerprint(publicKey: string): string | null {
  const parts = publicKey.trim().split(/\s+/);
  if (parts.length < 2) return null;
  if (!/^(ssh-ed25519|ssh-rsa|ecdsa-sha2-nistp(256|384|521))$/.test(parts[0]))
    return null;
  const blob = Buffer.from(parts[1], "base64");
  if (
    blob.length < 16 ||
    blob.toString("base64").replace(/=+$/, "") !== parts[1].replace(/=+$/, "")
  )
    return null;
  return (
    "SHA256:" +
    createHash("sha256").update(blob).digest("base64").replace(/=+$/, "")
  );
}
