// Game servers: list, detail, lifecycle and maintenance, metrics, backups,
// settings and the operations list.
import { gzipSync } from "node:zlib";
import { badRequest, conflict, forbidden, notFound } from "../core/errors";
import {
  clampInt,
  jsonBody,
  sendBinary,
  sendJSON,
  type Ctx,
  type Router,
} from "../core/http";
import { requireUser } from "../core/auth";
import { seqId } from "../core/ids";
import type { Sim } from "../context";
import { gameById } from "../data/catalog";
import { operationWire, startOperation } from "../data/operations";
import type { Backup, GameServer, Operation } from "../data/world";
import {
  connectionOf,
  detailOf,
  isRunning,
  maintenanceOf,
  runtimeMetrics,
  storageOf,
  summaryOf,
} from "./gameserver-views";

export function ownServer(sim: Sim, ctx: Ctx): GameServer {
  const user = requireUser(sim, ctx);
  const s = sim.world
    .account(user.id)
    .servers.find((x) => x.id === ctx.params.id);
  if (!s)
    throw notFound("GAMESERVER_NOT_FOUND", "Diesen Spielserver gibt es nicht.");
  return s;
}

export function requireIdle(s: GameServer): void {
  if (s.busy)
    throw conflict(
      "OPERATION_IN_PROGRESS",
      "Für diesen Server läuft bereits ein Vorgang.",
    );
}

function line(sim: Sim, s: GameServer, text: string): void {
  const t = sim.world.iso().replace("T", " ").slice(0, 19);
  s.logs.push(`[${t}] [INFO] ${text}`);
  s.console.push(text);
  if (s.console.length > 400) s.console.shift();
  if (s.logs.length > 2000) s.logs.shift();
}

function touch(sim: Sim, s: GameServer): void {
  s.updated_at = sim.world.iso();
  s.last_observed_at = sim.world.iso();
}

const DURATION: Record<string, number> = {
  start: 4_000,
  stop: 3_000,
  restart: 6_000,
  status: 1_000,
  update: 8_000,
  reinstall: 10_000,
};

function lifecycle(sim: Sim, ctx: Ctx, action: string): void {
  const s = ownServer(sim, ctx);
  const caps = s.capabilities.lifecycle as Record<string, boolean>;
  if (action in caps && !caps[action]) {
    throw forbidden(
      "LIFECYCLE_CAPABILITY_UNAVAILABLE",
      `Die Aktion „${action}“ ist für diesen Server nicht freigeschaltet.`,
    );
  }
  if (action !== "status") requireIdle(s);
  const running = isRunning(s);
  if (action === "start" && running)
    throw conflict("GAMESERVER_ALREADY_RUNNING", "Der Server läuft bereits.");
  if (action === "stop" && s.observed_state === "stopped")
    throw conflict(
      "GAMESERVER_ALREADY_STOPPED",
      "Der Server ist bereits gestoppt.",
    );
  if (action === "restart" && !running)
    throw conflict(
      "GAMESERVER_NOT_RUNNING",
      "Nur ein laufender Server kann neu gestartet werden.",
    );
  if (action === "update" || action === "reinstall") {
    if (running)
      throw conflict(
        "SERVER_MUST_BE_STOPPED",
        "Bitte stoppe den Server zuerst.",
      );
    const m = maintenanceOf(s);
    if (action === "update" && !m.update_ready)
      throw conflict(
        "MAINTENANCE_NOT_READY",
        "Es liegt kein Update bereit oder der Speicher reicht nicht.",
      );
    if (action === "reinstall" && !m.reinstall_ready)
      throw conflict(
        "MAINTENANCE_NOT_READY",
        "Für die Neuinstallation fehlt freier Speicher.",
      );
  }
  const owner = s.owner;
  const fails = action !== "status" && s.failNext;
  if (fails) s.failNext = false;
  const failMsg =
    s.game_type === "ark_sa"
      ? "Spielserver-Prozess beendet sich sofort (Exit-Code 1)"
      : "Der Knoten hat nicht rechtzeitig geantwortet";
  const before = s.observed_state;
  const op = startOperation(sim.world, {
    owner,
    type: `gameserver.${action}`,
    resource_type: "gameserver",
    resource_id: s.id,
    durationMs:
      (DURATION[action] ?? 3_000) * (s.game_type === "ark_sa" ? 2 : 1),
    maxAttempts: action === "status" ? 1 : 2,
    failure: () => (fails ? failMsg : null),
    onRunning: () => {
      if (action === "stop") s.observed_state = "stopping";
      if (action === "restart") s.observed_state = "restarting";
      if (action === "update") s.observed_state = "updating";
      if (action === "reinstall") s.observed_state = "reinstalling";
      touch(sim, s);
    },
    onSuccess: () => {
      s.busy = null;
      touch(sim, s);
      switch (action) {
        case "start":
        case "restart":
          s.observed_state = "running";
          s.online = true;
          s.started_at = sim.world.iso();
          s.players_current = 0;
          line(
            sim,
            s,
            action === "start" ? "Server gestartet" : "Server neu gestartet",
          );
          sim.clock.after(30_000, () => {
            if (s.online) s.players_current = Math.min(s.slots, 2);
          });
          break;
        case "stop":
          s.observed_state = "stopped";
          s.online = false;
          s.started_at = null;
          s.players_current = 0;
          line(sim, s, "Server gestoppt");
          break;
        case "status":
          if (before === "error") s.observed_state = "error";
          break;
        case "update":
          s.server_version = bump(s.server_version);
          s.update_ready = false;
          s.observed_state = "stopped";
          line(sim, s, `Update auf Version ${s.server_version} installiert`);
          sim.world.notify(
            owner,
            "gameserver",
            "Update abgeschlossen",
            `„${s.name}“ ist jetzt auf Version ${s.server_version}.`,
          );
          break;
        case "reinstall":
          s.observed_state = "stopped";
          line(sim, s, "Neuinstallation abgeschlossen");
          sim.world.notify(
            owner,
            "gameserver",
            "Neuinstallation abgeschlossen",
            `„${s.name}“ wurde neu installiert.`,
          );
          break;
      }
    },
    onError: (o: Operation) => {
      s.busy = null;
      s.online = false;
      s.observed_state =
        action === "update" || action === "reinstall" ? "stopped" : "error";
      touch(sim, s);
      line(sim, s, `Fehler: ${o.message ?? "unbekannt"}`);
      sim.world.notify(
        owner,
        "gameserver",
        "Vorgang fehlgeschlagen",
        `„${s.name}“: ${o.message ?? "unbekannter Fehler"}.`,
      );
    },
  });
  if (action !== "status") s.busy = op.id;
  if (action === "start" || action === "restart") {
    s.desired_state = "running";
    if (action === "start") s.observed_state = "starting";
  }
  if (action === "stop") s.desired_state = "stopped";
  touch(sim, s);
  sendJSON(ctx, 202, {
    accepted: true,
    gameserver: summaryOf(s),
    operation: operationWire(op),
  });
}

function bump(v: string): string {
  const parts = v.split(".");
  const last = Number(parts[parts.length - 1]);
  if (Number.isInteger(last)) parts[parts.length - 1] = String(last + 1);
  else parts.push("1");
  return parts.join(".");
}

function backupWire(b: Backup) {
  return { ...b };
}

function ownBackup(s: GameServer, id: string): Backup {
  const b = s.backups.find((x) => x.id === id);
  if (!b) throw notFound("BACKUP_NOT_FOUND", "Dieses Backup gibt es nicht.");
  return b;
}

function createBackup(sim: Sim, ctx: Ctx): void {
  const s = ownServer(sim, ctx);
  if (!s.capabilities.backups.create)
    throw forbidden(
      "BACKUP_CAPABILITY_UNAVAILABLE",
      "Backups sind für diesen Server nicht freigeschaltet.",
    );
  if (isRunning(s))
    throw conflict(
      "SERVER_MUST_BE_STOPPED",
      "Bitte stoppe den Server vor dem Backup.",
    );
  requireIdle(s);
  if (s.backups.length >= s.backup_limit)
    throw conflict(
      "BACKUP_LIMIT_REACHED",
      `Es sind höchstens ${s.backup_limit} Backups möglich. Lösche zuerst ein altes.`,
    );
  const now = sim.world.iso();
  const b: Backup = {
    id: seqId("bkp"),
    gameserver_id: s.id,
    status: "pending",
    operation: "backup",
    trigger_type: "manual",
    size_bytes: null,
    created_at: now,
    completed_at: null,
    restored_at: null,
    updated_at: now,
  };
  s.backups.unshift(b);
  const op = startOperation(sim.world, {
    owner: s.owner,
    type: "backup.create",
    resource_type: "gameserver",
    resource_id: s.id,
    durationMs: 5_000,
    onRunning: () => {
      b.status = "running";
      b.updated_at = sim.world.iso();
    },
    onSuccess: () => {
      s.busy = null;
      b.status = "completed";
      b.size_bytes = Math.round(s.used_bytes * 0.18);
      b.completed_at = sim.world.iso();
      b.updated_at = b.completed_at;
      sim.world.notify(
        s.owner,
        "backup",
        "Backup abgeschlossen",
        `Das Backup von „${s.name}“ wurde erfolgreich erstellt.`,
      );
    },
    onError: () => {
      s.busy = null;
      b.status = "failed";
      b.updated_at = sim.world.iso();
    },
  });
  s.busy = op.id;
  sendJSON(ctx, 202, {
    accepted: true,
    backup: backupWire(b),
    operation: operationWire(op),
  });
}

function restoreBackup(sim: Sim, ctx: Ctx): void {
  const s = ownServer(sim, ctx);
  if (!s.capabilities.backups.restore)
    throw forbidden(
      "BACKUP_CAPABILITY_UNAVAILABLE",
      "Wiederherstellen ist für diesen Server nicht freigeschaltet.",
    );
  const b = ownBackup(s, ctx.params.backupId);
  if (b.status !== "completed")
    throw conflict(
      "BACKUP_NOT_READY",
      "Nur abgeschlossene Backups lassen sich wiederherstellen.",
    );
  if (isRunning(s))
    throw conflict(
      "SERVER_MUST_BE_STOPPED",
      "Bitte stoppe den Server vor der Wiederherstellung.",
    );
  requireIdle(s);
  const op = startOperation(sim.world, {
    owner: s.owner,
    type: "backup.restore",
    resource_type: "gameserver",
    resource_id: s.id,
    durationMs: 6_000,
    onRunning: () => {
      b.status = "restoring";
      s.observed_state = "restoring";
      b.updated_at = sim.world.iso();
    },
    onSuccess: () => {
      s.busy = null;
      s.observed_state = "stopped";
      b.status = "completed";
      b.restored_at = sim.world.iso();
      b.updated_at = b.restored_at;
      line(sim, s, `Backup ${b.id} wiederhergestellt`);
      sim.world.notify(
        s.owner,
        "backup",
        "Wiederherstellung abgeschlossen",
        `„${s.name}“ wurde aus dem Backup wiederhergestellt.`,
      );
    },
  });
  s.busy = op.id;
  sendJSON(ctx, 202, {
    accepted: true,
    backup: backupWire(b),
    operation: operationWire(op),
  });
}

function deleteBackup(sim: Sim, ctx: Ctx): void {
  const s = ownServer(sim, ctx);
  if (!s.capabilities.backups.delete)
    throw forbidden(
      "BACKUP_CAPABILITY_UNAVAILABLE",
      "Löschen ist für diesen Server nicht freigeschaltet.",
    );
  const b = ownBackup(s, ctx.params.backupId);
  if (
    b.status === "pending" ||
    b.status === "running" ||
    b.status === "restoring"
  ) {
    throw conflict("BACKUP_BUSY", "Dieses Backup wird gerade verwendet.");
  }
  s.backups = s.backups.filter((x) => x.id !== b.id);
  sendJSON(ctx, 200, {
    accepted: true,
    backup: {
      ...backupWire(b),
      status: "deleted",
      updated_at: sim.world.iso(),
    },
  });
}

function settingsDoc(s: GameServer) {
  return {
    settings: s.settings,
    applied_settings: s.applied_settings,
    version: s.settings_version,
    applied_version: s.applied_version,
    apply_status: s.settings_apply_status,
    last_error_code: null,
    updated_at: s.settings_updated_at,
    last_applied_at: s.settings_applied_at,
  };
}

function patchSettings(sim: Sim, ctx: Ctx): void {
  const s = ownServer(sim, ctx);
  if (!s.capabilities.settings.write)
    throw forbidden(
      "SETTINGS_WRITE_CAPABILITY_UNAVAILABLE",
      "Einstellungen sind für diesen Server schreibgeschützt.",
    );
  const body = jsonBody(ctx);
  const changes = body.settings;
  if (
    !changes ||
    typeof changes !== "object" ||
    Array.isArray(changes) ||
    Object.keys(changes).length === 0
  ) {
    throw badRequest(
      "SETTINGS_EMPTY",
      "Es wurden keine Einstellungen übermittelt.",
    );
  }
  if (!("expected_version" in body))
    throw badRequest("SETTINGS_VERSION_REQUIRED", "expected_version fehlt.");
  if (body.expected_version !== s.settings_version) {
    throw conflict(
      "SETTINGS_VERSION_CONFLICT",
      `Die Einstellungen wurden inzwischen geändert (aktuelle Version ${s.settings_version}). Bitte neu laden.`,
    );
  }
  const g = gameById(s.game_type)!;
  if (g.requires_stopped && isRunning(s))
    throw conflict(
      "SERVER_MUST_BE_STOPPED",
      "Bitte stoppe den Server, bevor du Einstellungen änderst.",
    );
  let worldChange = false;
  for (const [key, value] of Object.entries(
    changes as Record<string, unknown>,
  )) {
    const f = g.fields.find((x) => x.key === key);
    if (!f)
      throw badRequest(
        "SETTINGS_UNKNOWN_KEY",
        `Die Einstellung „${key}“ gibt es für ${g.name} nicht.`,
      );
    const bad = () =>
      badRequest("SETTINGS_VALUE_INVALID", `Ungültiger Wert für „${f.label}“.`);
    switch (f.input) {
      case "boolean":
        if (typeof value !== "boolean") throw bad();
        break;
      case "number":
        if (
          typeof value !== "number" ||
          !Number.isFinite(value) ||
          (f.min !== undefined && value < f.min) ||
          (f.max !== undefined && value > f.max)
        )
          throw bad();
        break;
      case "select":
        if (typeof value !== "string" || !f.options!.includes(value))
          throw bad();
        break;
      default:
        if (
          typeof value !== "string" ||
          [...value].length > 200 ||
          (!f.allow_empty && value.trim() === "")
        )
          throw bad();
    }
    if (f.world_change && s.settings[key] !== value) worldChange = true;
  }
  if (worldChange && body.confirm_world_change !== true) {
    throw conflict(
      "WORLD_CHANGE_CONFIRMATION_REQUIRED",
      "Diese Änderung erzeugt eine neue Welt und muss bestätigt werden.",
    );
  }
  s.settings = { ...s.settings, ...(changes as Record<string, unknown>) };
  s.settings_version += 1;
  s.settings_apply_status = "pending";
  s.settings_updated_at = sim.world.iso();
  const version = s.settings_version;
  sim.clock.after(2_000, () => {
    if (s.settings_version !== version) return;
    s.applied_settings = { ...s.settings };
    s.applied_version = version;
    s.settings_apply_status = "applied";
    s.settings_applied_at = sim.world.iso();
  });
  sendJSON(ctx, 200, { settings: settingsDoc(s) });
}

function metricsSnapshot(sim: Sim, s: GameServer) {
  const now = sim.clock.nowMs();
  const sampled = s.online
    ? Math.floor(now / 30_000) * 30_000
    : Math.max(
        Date.parse(s.metrics_refreshed_at),
        Date.parse(s.last_observed_at ?? s.updated_at),
      );
  const age = Math.max(0, Math.floor((now - sampled) / 1000));
  return {
    metrics: runtimeMetrics(sim, s),
    storage: storageOf(s),
    maintenance: maintenanceOf(s),
    sampled_at: new Date(sampled).toISOString(),
    freshness: {
      status: age <= 120 ? "fresh" : "stale",
      age_seconds: age,
      stale_after_seconds: 120,
      auto_refresh_seconds: 30,
    },
  };
}

function history(sim: Sim, ctx: Ctx): void {
  const s = ownServer(sim, ctx);
  const minutes = clampInt(ctx, "minutes", 15, 1440, 60);
  const step = Math.max(1, Math.floor(minutes / 120));
  const now = Math.floor(sim.clock.nowMs() / 60_000) * 60_000;
  const started = s.started_at ? Date.parse(s.started_at) : Infinity;
  const samples = [];
  for (let m = minutes; m >= 0; m -= step) {
    const t = now - m * 60_000;
    const up = s.online && t >= started;
    const phase = Math.sin(t / 600_000 + s.id.length);
    samples.push({
      sampled_at: new Date(t).toISOString(),
      observed_state: up ? "running" : s.online ? "starting" : s.observed_state,
      cpu_percent: up ? Math.round((30 + 12 * phase) * 10) / 10 : null,
      memory_bytes: up
        ? Math.round(s.memory_gb * (0.5 + 0.05 * phase) * 1024 ** 3)
        : null,
      uptime_seconds: up ? Math.floor((t - started) / 1000) : null,
      customer_bytes: storageOf(s).customer_used_bytes,
      instance_bytes: storageOf(s).instance_used_bytes,
    });
  }
  sendJSON(ctx, 200, {
    samples,
    count: samples.length,
    window_minutes: minutes,
    retention_hours: 24,
  });
}

export function registerGameservers(r: Router, sim: Sim): void {
  r.get("/api/v1/gameservers", (ctx) => {
    const user = requireUser(sim, ctx);
    const limit = clampInt(ctx, "limit", 1, 200, 50);
    const all = sim.world.account(user.id).servers;
    sendJSON(ctx, 200, {
      gameservers: all.slice(0, limit).map(summaryOf),
      count: all.length,
    });
  });
  r.get("/api/v1/gameservers/:id", (ctx) =>
    sendJSON(ctx, 200, { gameserver: detailOf(sim, ownServer(sim, ctx)) }),
  );
  r.get("/api/v1/gameservers/:id/connection", (ctx) =>
    sendJSON(ctx, 200, { connection: connectionOf(ownServer(sim, ctx)) }),
  );
  for (const action of [
    "start",
    "stop",
    "status",
    "restart",
    "update",
    "reinstall",
  ]) {
    r.post(`/api/v1/gameservers/:id/${action}`, (ctx) =>
      lifecycle(sim, ctx, action),
    );
  }
  r.get("/api/v1/gameservers/:id/metrics", (ctx) =>
    sendJSON(ctx, 200, metricsSnapshot(sim, ownServer(sim, ctx))),
  );
  r.post("/api/v1/gameservers/:id/metrics/refresh", (ctx) => {
    const s = ownServer(sim, ctx);
    const op = startOperation(sim.world, {
      owner: s.owner,
      type: "metrics.refresh",
      resource_type: "gameserver",
      resource_id: s.id,
      durationMs: 1_000,
      maxAttempts: 1,
      onSuccess: () => (s.metrics_refreshed_at = sim.world.iso()),
    });
    sendJSON(ctx, 202, { accepted: true, operation: operationWire(op) });
  });
  r.get("/api/v1/gameservers/:id/metrics/history", (ctx) => history(sim, ctx));
  r.get("/api/v1/operations", (ctx) => {
    const user = requireUser(sim, ctx);
    const limit = clampInt(ctx, "limit", 1, 200, 50);
    const ops = sim.world.account(user.id).operations;
    sendJSON(ctx, 200, {
      operations: ops.slice(0, limit).map(operationWire),
      count: ops.length,
    });
  });

  r.get("/api/v1/gameservers/:id/backups", (ctx) => {
    const s = ownServer(sim, ctx);
    if (!s.capabilities.backups.list)
      throw forbidden(
        "BACKUP_CAPABILITY_UNAVAILABLE",
        "Backups sind für diesen Server nicht freigeschaltet.",
      );
    const limit = clampInt(ctx, "limit", 1, 200, 50);
    sendJSON(ctx, 200, {
      backups: s.backups.slice(0, limit).map(backupWire),
      count: s.backups.length,
    });
  });
  r.post("/api/v1/gameservers/:id/backups", (ctx) => createBackup(sim, ctx));
  r.post("/api/v1/gameservers/:id/backups/:backupId/restore", (ctx) =>
    restoreBackup(sim, ctx),
  );
  r.delete("/api/v1/gameservers/:id/backups/:backupId", (ctx) =>
    deleteBackup(sim, ctx),
  );
  r.get("/api/v1/gameservers/:id/backups/:backupId/download", (ctx) => {
    const s = ownServer(sim, ctx);
    const b = ownBackup(s, ctx.params.backupId);
    if (b.status !== "completed")
      throw conflict("BACKUP_NOT_READY", "Das Backup ist noch nicht fertig.");
    const manifest = `Halvenkor-Backup ${b.id}\nServer: ${s.name} (${s.id})\nErstellt: ${b.created_at}\nSpiel: ${s.game_type}\n`;
    sendBinary(
      ctx,
      "application/gzip",
      gzipSync(Buffer.from(manifest, "utf8")),
      {
        "Content-Disposition": `attachment; filename="${b.id}.tar.gz"`,
      },
    );
  });

  r.get("/api/v1/gameservers/:id/settings", (ctx) => {
    const s = ownServer(sim, ctx);
    if (!s.capabilities.settings.read)
      throw forbidden(
        "SETTINGS_READ_CAPABILITY_UNAVAILABLE",
        "Einstellungen sind für diesen Server nicht lesbar.",
      );
    sendJSON(ctx, 200, { settings: settingsDoc(s) });
  });
  r.patch("/api/v1/gameservers/:id/settings", (ctx) => patchSettings(sim, ctx));
  r.get("/api/v1/gameservers/:id/settings/schema", (ctx) => {
    const s = ownServer(sim, ctx);
    const g = gameById(s.game_type)!;
    sendJSON(ctx, 200, {
      schema: {
        game_id: g.game_id,
        game_name: g.name,
        version: 2,
        game_contract: `${g.game_id}/settings-v2`,
        requires_stopped: g.requires_stopped,
        fields: g.fields.map((f) => ({
          key: f.key,
          property: f.property,
          label: f.label,
          category: f.category,
          input: f.input,
          min: f.min ?? null,
          max: f.max ?? null,
          options: f.options ?? null,
          advanced: f.advanced ?? false,
          world_change: f.world_change ?? false,
          version_sensitive: f.version_sensitive ?? false,
          allow_empty: f.allow_empty ?? false,
        })),
        notes: g.notes,
      },
    });
  });
}
