// Wire shapes of game servers, computed from the simulated state.
import { gameById, gameOfServer } from "../data/catalog";
import type { Sim } from "../context";
import type { GameServer } from "../data/world";

const GiB = 1024 ** 3;

export function isRunning(s: GameServer): boolean {
  return s.online || s.observed_state.toLowerCase() === "running";
}

export function summaryOf(s: GameServer) {
  const g = gameById(s.game_type)!;
  return {
    id: s.id,
    name: s.name,
    game_type: s.game_type,
    game: gameOfServer(g),
    plan: {
      slots: s.slots,
      memory_gb: s.memory_gb,
      storage_gb: s.storage_gb,
      allocation_storage_gb: s.storage_gb + 10,
      backup_limit: s.backup_limit,
    },
    access: {
      mods_supported: s.mods_supported,
      ftp_supported: s.ftp_supported,
      ftp_mode: s.ftp_supported ? "sftp" : null,
      workshop_supported: g.workshop,
    },
    region: s.region,
    desired_state: s.desired_state,
    observed_state: s.observed_state,
    online: s.online,
    last_observed_at: s.last_observed_at,
    created_at: s.created_at,
    updated_at: s.updated_at,
  };
}

function wave(sim: Sim, s: GameServer, periodMs: number): number {
  let h = 0;
  for (const c of s.id) h = (h * 31 + c.charCodeAt(0)) % 1000;
  return Math.sin(sim.clock.nowMs() / periodMs + h);
}

export function runtimeMetrics(sim: Sim, s: GameServer) {
  if (!s.online) {
    return {
      uptime_seconds: null,
      players_current: null,
      players_max: s.slots,
      server_version: s.server_version,
      started_at: null,
      cpu_percent: null,
      memory_bytes: null,
    };
  }
  const started = s.started_at ? Date.parse(s.started_at) : sim.clock.nowMs();
  return {
    uptime_seconds: Math.max(
      0,
      Math.floor((sim.clock.nowMs() - started) / 1000),
    ),
    players_current: s.players_current,
    players_max: s.slots,
    server_version: s.server_version,
    started_at: s.started_at,
    cpu_percent:
      Math.round(
        (24 + 14 * wave(sim, s, 90_000) + s.players_current * 2.5) * 10,
      ) / 10,
    memory_bytes: Math.round(
      (s.memory_gb * 0.55 + 0.4 * wave(sim, s, 300_000)) * GiB,
    ),
  };
}

function levelOf(pct: number): string {
  return pct >= 95 ? "critical" : pct >= 80 ? "warning" : "ok";
}

export function storageOf(s: GameServer) {
  const backups = s.backups.reduce((sum, b) => sum + (b.size_bytes ?? 0), 0);
  const config = 2_400_000;
  const logs = 18_000_000 + s.logs.length * 120;
  const temp = s.online ? 350_000_000 : 0;
  const server = s.used_bytes;
  const customerQuota = s.storage_gb * GiB;
  const customerUsed = server + config + logs + backups;
  const instanceReserve = (s.storage_gb + 10) * GiB;
  const instanceUsed = customerUsed + temp + 1_100_000_000;
  const cp = Math.round((customerUsed / customerQuota) * 1000) / 10;
  const ip = Math.round((instanceUsed / instanceReserve) * 1000) / 10;
  return {
    customer_quota_bytes: customerQuota,
    customer_used_bytes: customerUsed,
    customer_percent: cp,
    customer_status: levelOf(cp),
    instance_reserve_bytes: instanceReserve,
    instance_used_bytes: instanceUsed,
    instance_percent: ip,
    instance_status: levelOf(ip),
    server_bytes: server,
    config_bytes: config,
    logs_bytes: logs,
    backups_bytes: backups,
    temp_bytes: temp,
  };
}

export function maintenanceOf(s: GameServer) {
  const st = storageOf(s);
  const free = st.customer_quota_bytes - st.customer_used_bytes;
  const need = {
    update: 2 * GiB,
    reinstall: Math.round(s.used_bytes * 1.2),
    backup: s.used_bytes,
  };
  return {
    update_ready: s.update_ready && s.busy === null && free >= need.update,
    reinstall_ready:
      s.reinstall_ready && s.busy === null && free >= need.reinstall,
    backup_ready:
      s.busy === null &&
      s.backups.filter((b) => b.status !== "deleted").length < s.backup_limit &&
      free >= need.backup,
    update_required_free_bytes: need.update,
    reinstall_required_free_bytes: need.reinstall,
    backup_required_free_bytes: need.backup,
  };
}

export function backupOverview(sim: Sim, s: GameServer) {
  const last = [...s.backups].sort((a, b) =>
    b.created_at.localeCompare(a.created_at),
  )[0];
  const nextDay = new Date(sim.clock.nowMs() + 86400_000);
  nextDay.setUTCHours(3, 0, 0, 0);
  return {
    last_backup_id: last?.id ?? null,
    last_backup_status: last?.status ?? null,
    last_backup_at: last?.created_at ?? null,
    next_backup_at: s.capabilities.backups.create
      ? nextDay.toISOString()
      : null,
  };
}

export function detailOf(sim: Sim, s: GameServer) {
  return {
    ...summaryOf(s),
    runtime_metrics: runtimeMetrics(sim, s),
    storage: storageOf(s),
    maintenance: maintenanceOf(s),
    backup: backupOverview(sim, s),
    capabilities: s.capabilities,
  };
}

export function connectionOf(s: GameServer) {
  const g = gameById(s.game_type)!;
  const ports = [
    { purpose: "game", protocol: "udp", port: s.port },
    { purpose: "query", protocol: "udp", port: s.query_port },
  ];
  if (g.game_id === "minecraft") ports[0].protocol = "tcp";
  return {
    platform_profile: g.game_id,
    show_ports: g.join_method === "copy",
    server_name: s.name,
    join_supported: true,
    join_method: g.join_method,
    host: s.host,
    port: s.port,
    query_port: s.query_port,
    ports,
    launch_uri:
      g.join_method === "steam_uri"
        ? `steam://connect/${s.host}:${s.port}`
        : null,
  };
}
