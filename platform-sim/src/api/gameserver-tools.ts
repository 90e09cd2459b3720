// Game-server tools: console, files, logs, mods, server password, SFTP, admins.
import { generateKeyPairSync, randomBytes } from "node:crypto";
import {
  ApiError,
  badRequest,
  conflict,
  forbidden,
  notFound,
} from "../core/errors";
import {
  clampInt,
  jsonBody,
  sendBinary,
  sendJSON,
  type Ctx,
  type Router,
} from "../core/http";
import type { Sim } from "../context";
import { operationWire, startOperation } from "../data/operations";
import { sshFingerprint } from "../data/servers";
import type { FileNode, GameServer } from "../data/world";
import { idempotent, str } from "./common";
import { isRunning } from "./gameserver-views";
import { ownServer, requireIdle } from "./gameservers";

const ROOTS = [
  { name: "server", read_only: false },
  { name: "config", read_only: false },
  { name: "logs", read_only: true },
];

function consoleWire(sim: Sim, s: GameServer) {
  return {
    console: {
      collected_at: sim.world.iso(),
      lines: s.console.slice(-200),
      command_ready: s.online && s.capabilities.console.write,
    },
    gameserver_id: s.id,
  };
}

const REPLIES: Record<string, (s: GameServer) => string> = {
  help: () => "Verfügbare Befehle: help, list, say <Text>, save, version",
  list: (s) => `${s.players_current} von ${s.slots} Spielern online`,
  save: () => "Welt gespeichert",
  version: (s) => `Serverversion ${s.server_version}`,
};

function sendCommand(sim: Sim, ctx: Ctx): void {
  const s = ownServer(sim, ctx);
  const body = jsonBody(ctx);
  if (!s.capabilities.console.write)
    throw forbidden(
      "CONSOLE_WRITE_CAPABILITY_UNAVAILABLE",
      "Befehle sind für diesen Server nicht freigeschaltet.",
    );
  const command = str(body, "command", {
    min: 1,
    max: 500,
    code: "CONSOLE_COMMAND_INVALID",
  }).trim();
  if (!command)
    throw badRequest("CONSOLE_COMMAND_INVALID", "Der Befehl ist leer.");
  idempotent(
    ctx,
    sim.world.account(s.owner),
    `console:${s.id}`,
    body,
    () => {
      if (!s.online)
        throw conflict(
          "GAMESERVER_NOT_RUNNING",
          "Befehle gehen nur an einen laufenden Server.",
        );
      const op = startOperation(sim.world, {
        owner: s.owner,
        type: "console.command",
        resource_type: "gameserver",
        resource_id: s.id,
        durationMs: 500,
        maxAttempts: 1,
        onRunning: () => s.console.push(`> ${command}`),
        onSuccess: () => {
          const [word, ...rest] = command.split(/\s+/);
          const reply =
            word === "say"
              ? `[Server] ${rest.join(" ")}`
              : (REPLIES[word.toLowerCase()]?.(s) ??
                `Unbekannter Befehl: ${word}`);
          s.console.push(reply);
        },
      });
      return {
        status: 202,
        body: { accepted: true, replayed: false, operation: operationWire(op) },
      };
    },
    (stored) => ({ ...(stored as object), replayed: true }),
  );
}

// Files ----------------------------------------------------------------------

function root(ctx: Ctx, value: unknown): (typeof ROOTS)[number] {
  const r = ROOTS.find((x) => x.name === value);
  if (!r)
    throw badRequest(
      "FILE_ROOT_INVALID",
      `Unbekannter Bereich „${String(value ?? "")}“.`,
    );
  void ctx;
  return r;
}

/** Normalises a relative path; "" is the root directory itself. */
function cleanPath(raw: unknown, { allowRoot = false } = {}): string {
  if (typeof raw !== "string")
    throw badRequest("FILE_PATH_INVALID", "Der Pfad fehlt.");
  const parts = raw
    .replace(/\\/g, "/")
    .split("/")
    .filter((p) => p !== "" && p !== ".");
  if (
    parts.some((p) => p === ".." || p.length > 255 || /[\u0000-\u001f]/.test(p))
  ) {
    throw badRequest("FILE_PATH_INVALID", "Der Pfad ist ungültig.");
  }
  const path = parts.join("/");
  if (!path && !allowRoot)
    throw badRequest("FILE_PATH_INVALID", "Der Pfad ist leer.");
  return path;
}

function parentOf(path: string): string {
  const i = path.lastIndexOf("/");
  return i < 0 ? "" : path.slice(0, i);
}

function node(
  s: GameServer,
  rootName: string,
  path: string,
): FileNode | undefined {
  return s.files.get(`${rootName}:${path}`);
}

function requireWritable(s: GameServer, r: (typeof ROOTS)[number]): void {
  if (!s.capabilities.files.write)
    throw forbidden(
      "FILES_WRITE_CAPABILITY_UNAVAILABLE",
      "Dateien sind für diesen Server schreibgeschützt.",
    );
  if (r.read_only)
    throw forbidden(
      "FILE_ROOT_READ_ONLY",
      `Der Bereich „${r.name}“ ist schreibgeschützt.`,
    );
}

// Standard Base64 with its padding; line breaks are skipped. Node's own
// decoder would quietly drop anything else, so the text is checked first.
const BASE64 =
  /^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$/;

/** The bytes of standard Base64 text, or null when it is not valid. */
function decodeBase64(text: string): Buffer | null {
  const compact = text.replace(/[\r\n]/g, "");
  return BASE64.test(compact) ? Buffer.from(compact, "base64") : null;
}

function isText(buf: Buffer): boolean {
  if (buf.includes(0)) return false;
  return Buffer.from(buf.toString("utf8"), "utf8").equals(buf);
}

function listFiles(sim: Sim, ctx: Ctx): void {
  const s = ownServer(sim, ctx);
  if (!s.capabilities.files.read)
    throw forbidden(
      "FILES_READ_CAPABILITY_UNAVAILABLE",
      "Dateien sind für diesen Server nicht lesbar.",
    );
  const r = root(ctx, ctx.query.get("root"));
  const path = cleanPath(ctx.query.get("path") ?? "", { allowRoot: true });
  const dir = node(s, r.name, path);
  if (!dir) throw notFound("FILE_NOT_FOUND", "Diesen Ordner gibt es nicht.");
  if (!dir.directory)
    throw badRequest("FILE_NOT_A_DIRECTORY", "Das ist kein Ordner.");
  const prefix = `${r.name}:`;
  const items = [];
  for (const [key, n] of s.files) {
    if (!key.startsWith(prefix)) continue;
    const p = key.slice(prefix.length);
    if (p === "" || parentOf(p) !== path) continue;
    items.push({
      name: p.slice(p.lastIndexOf("/") + 1),
      path: p,
      directory: n.directory,
      size_bytes: n.directory ? 0 : n.content.length,
      modified_at: n.modified_at,
    });
  }
  items.sort(
    (a, b) =>
      Number(b.directory) - Number(a.directory) ||
      a.name.localeCompare(b.name, "de"),
  );
  sendJSON(ctx, 200, { root: r.name, path, items });
}

function readTarget(
  sim: Sim,
  ctx: Ctx,
): { s: GameServer; n: FileNode; path: string } {
  const s = ownServer(sim, ctx);
  if (!s.capabilities.files.read)
    throw forbidden(
      "FILES_READ_CAPABILITY_UNAVAILABLE",
      "Dateien sind für diesen Server nicht lesbar.",
    );
  const r = root(ctx, ctx.query.get("root"));
  const path = cleanPath(ctx.query.get("path") ?? "");
  const n = node(s, r.name, path);
  if (!n) throw notFound("FILE_NOT_FOUND", "Diese Datei gibt es nicht.");
  if (n.directory)
    throw badRequest(
      "FILE_IS_DIRECTORY",
      "Ein Ordner kann nicht gelesen werden.",
    );
  return { s, n, path };
}

function liveLog(
  s: GameServer,
  rootName: string,
  path: string,
  n: FileNode,
): Buffer {
  // The live log file mirrors the server's log.
  return rootName === "logs" && path === "latest.log"
    ? Buffer.from(s.logs.join("\n") + "\n", "utf8")
    : n.content;
}

function fileWrite(
  sim: Sim,
  ctx: Ctx,
  kind: "write" | "mkdir" | "rename" | "delete",
): void {
  const s = ownServer(sim, ctx);
  const body = jsonBody(ctx);
  const r = root(ctx, body.root);
  requireWritable(s, r);
  idempotent(
    ctx,
    sim.world.account(s.owner),
    `files:${s.id}:${kind}`,
    body,
    () => {
      const now = sim.world.iso();
      const key = (p: string) => `${r.name}:${p}`;
      const requireParent = (p: string) => {
        const parent = node(s, r.name, parentOf(p));
        if (!parent || !parent.directory)
          throw notFound(
            "FILE_PARENT_NOT_FOUND",
            "Der übergeordnete Ordner existiert nicht.",
          );
      };
      switch (kind) {
        case "write": {
          const path = cleanPath(body.path);
          if (typeof body.content !== "string")
            throw badRequest("FILE_CONTENT_INVALID", "content muss Text sein.");
          // The file's bytes arrive as Base64 and are stored as bytes.
          const data = decodeBase64(body.content);
          if (!data)
            throw badRequest(
              "FILE_CONTENT_INVALID",
              "content muss gültiges Base64 sein.",
            );
          if (data.length > 2 * 1024 * 1024)
            throw new ApiError(
              413,
              "FILE_TOO_LARGE",
              "Dateien bis 2 MiB können im Editor gespeichert werden.",
            );
          const existing = node(s, r.name, path);
          if (existing?.directory)
            throw conflict(
              "FILE_IS_DIRECTORY",
              "Unter diesem Namen gibt es einen Ordner.",
            );
          requireParent(path);
          s.files.set(key(path), {
            directory: false,
            content: data,
            modified_at: now,
          });
          return {
            status: 200,
            body: {
              ok: true,
              result: { path, size_bytes: data.length, modified_at: now },
            },
          };
        }
        case "mkdir": {
          const path = cleanPath(body.path);
          if (node(s, r.name, path))
            throw conflict(
              "FILE_EXISTS",
              "Unter diesem Namen gibt es schon einen Eintrag.",
            );
          requireParent(path);
          s.files.set(key(path), {
            directory: true,
            content: Buffer.alloc(0),
            modified_at: now,
          });
          return { status: 201, body: { ok: true, result: { path } } };
        }
        case "rename": {
          const from = cleanPath(body.from);
          const to = cleanPath(body.to);
          if (!node(s, r.name, from))
            throw notFound("FILE_NOT_FOUND", "Die Quelle gibt es nicht.");
          if (node(s, r.name, to))
            throw conflict("FILE_EXISTS", "Das Ziel existiert bereits.");
          if (to === from || to.startsWith(from + "/"))
            throw badRequest(
              "FILE_PATH_INVALID",
              "Ein Ordner kann nicht in sich selbst verschoben werden.",
            );
          requireParent(to);
          for (const [k, n] of [...s.files]) {
            const p = k.startsWith(`${r.name}:`)
              ? k.slice(r.name.length + 1)
              : null;
            if (p === null || (p !== from && !p.startsWith(from + "/")))
              continue;
            s.files.delete(k);
            s.files.set(key(to + p.slice(from.length)), {
              ...n,
              modified_at: now,
            });
          }
          return { status: 200, body: { ok: true, result: { from, to } } };
        }
        case "delete": {
          const path = cleanPath(body.path);
          if (!node(s, r.name, path))
            throw notFound("FILE_NOT_FOUND", "Diese Datei gibt es nicht.");
          let removed = 0;
          for (const k of [...s.files.keys()]) {
            const p = k.startsWith(`${r.name}:`)
              ? k.slice(r.name.length + 1)
              : null;
            if (p !== null && (p === path || p.startsWith(path + "/"))) {
              s.files.delete(k);
              removed++;
            }
          }
          return { status: 200, body: { ok: true, result: { path, removed } } };
        }
      }
    },
  );
}

// Mods, password, SFTP, admins ------------------------------------------------

function mustBeStopped(s: GameServer, what: string): void {
  if (isRunning(s))
    throw conflict(
      "SERVER_MUST_BE_STOPPED",
      `Bitte stoppe den Server, bevor du ${what}.`,
    );
}

function passwordStatus(s: GameServer) {
  return {
    configured: s.password.secret !== null,
    version: s.password.version,
    applied_version: s.password.applied_version,
    apply_status: s.password.apply_status,
    last_error_code: null,
    updated_at: s.password.updated_at,
    last_applied_at: s.password.last_applied_at,
  };
}

function sftpWire(sim: Sim, s: GameServer) {
  const enabled = s.sftp.status === "active";
  return {
    status: s.sftp.status,
    host: enabled ? `sftp.${s.host}` : null,
    port: enabled ? 2022 : null,
    public_ready: enabled,
    username: enabled ? s.sftp.username : null,
    public_key_fingerprint: s.sftp.public_key_fingerprint,
    authentication: s.sftp.authentication,
    shell: false,
    chroot: enabled ? `/srv/gameservers/${s.id}` : null,
    instance_scoped: true,
    managed_key: s.sftp.managed_key,
    private_key_available: s.sftp.private_key_pem !== null,
    password_available: enabled && s.sftp.password !== null,
    password_state: enabled
      ? s.sftp.password
        ? "issued"
        : "not_issued"
      : null,
    updated_at: sim.world.iso(),
  };
}

const ADMIN_ROLES = ["owner", "admin", "moderator"];
const ADMIN_PLATFORMS = ["steam", "epic", "xbox", "playstation", "minecraft"];

export function registerGameserverTools(r: Router, sim: Sim): void {
  r.get("/api/v1/gameservers/:id/console", (ctx) => {
    const s = ownServer(sim, ctx);
    if (!s.capabilities.console.read)
      throw forbidden(
        "CONSOLE_READ_CAPABILITY_UNAVAILABLE",
        "Die Konsole ist für diesen Server nicht freigeschaltet.",
      );
    sendJSON(ctx, 200, consoleWire(sim, s));
  });
  r.post("/api/v1/gameservers/:id/console/refresh", (ctx) => {
    const s = ownServer(sim, ctx);
    if (!s.capabilities.console.read)
      throw forbidden(
        "CONSOLE_READ_CAPABILITY_UNAVAILABLE",
        "Die Konsole ist für diesen Server nicht freigeschaltet.",
      );
    if (s.online)
      s.console.push(`[Halvenkor] ${s.players_current} Spieler online`);
    sendJSON(ctx, 202, { accepted: true, replayed: false, operation: null });
  });
  r.post("/api/v1/gameservers/:id/console/commands", (ctx) =>
    sendCommand(sim, ctx),
  );

  r.get("/api/v1/gameservers/:id/files/roots", (ctx) => {
    ownServer(sim, ctx);
    sendJSON(ctx, 200, { roots: ROOTS, count: ROOTS.length });
  });
  r.get("/api/v1/gameservers/:id/files", (ctx) => listFiles(sim, ctx));
  r.get("/api/v1/gameservers/:id/files/read", (ctx) => {
    const { s, n, path } = readTarget(sim, ctx);
    const data = liveLog(s, ctx.query.get("root")!, path, n);
    if (data.length > 1024 * 1024)
      throw new ApiError(
        413,
        "FILE_TOO_LARGE",
        "Die Datei ist zu groß für den Editor. Bitte herunterladen.",
      );
    const text = isText(data);
    sendJSON(ctx, 200, {
      path,
      size_bytes: data.length,
      encoding: text ? "utf-8" : "base64",
      content: text ? data.toString("utf8") : data.toString("base64"),
    });
  });
  r.get("/api/v1/gameservers/:id/files/download", (ctx) => {
    const { s, n, path } = readTarget(sim, ctx);
    const data = liveLog(s, ctx.query.get("root")!, path, n);
    const name = path.slice(path.lastIndexOf("/") + 1);
    sendBinary(
      ctx,
      isText(data) ? "text/plain; charset=utf-8" : "application/octet-stream",
      data,
      {
        "Content-Disposition": `attachment; filename="${name.replace(/"/g, "")}"`,
      },
    );
  });
  r.post("/api/v1/gameservers/:id/files/write", (ctx) =>
    fileWrite(sim, ctx, "write"),
  );
  r.post("/api/v1/gameservers/:id/files/mkdir", (ctx) =>
    fileWrite(sim, ctx, "mkdir"),
  );
  r.post("/api/v1/gameservers/:id/files/rename", (ctx) =>
    fileWrite(sim, ctx, "rename"),
  );
  r.post("/api/v1/gameservers/:id/files/delete", (ctx) =>
    fileWrite(sim, ctx, "delete"),
  );

  r.get("/api/v1/gameservers/:id/logs", (ctx) => {
    const s = ownServer(sim, ctx);
    const lines = clampInt(ctx, "lines", 20, 500, 100);
    const logs = s.logs.slice(-lines);
    sendJSON(ctx, 200, {
      logs,
      collected_at: sim.world.iso(),
      count: logs.length,
    });
  });
  r.post("/api/v1/gameservers/:id/logs/refresh", (ctx) => {
    const s = ownServer(sim, ctx);
    const op = startOperation(sim.world, {
      owner: s.owner,
      type: "logs.refresh",
      resource_type: "gameserver",
      resource_id: s.id,
      durationMs: 800,
      maxAttempts: 1,
    });
    sendJSON(ctx, 202, {
      accepted: true,
      replayed: false,
      operation: operationWire(op),
    });
  });
  r.get("/api/v1/gameservers/:id/logs/download", (ctx) => {
    const s = ownServer(sim, ctx);
    sendBinary(
      ctx,
      "text/plain; charset=utf-8",
      Buffer.from(s.logs.join("\n") + "\n", "utf8"),
      {
        "Content-Disposition": `attachment; filename="${s.id}-logs.txt"`,
      },
    );
  });

  r.get("/api/v1/gameservers/:id/mods", (ctx) => {
    const s = ownServer(sim, ctx);
    const workshop = s.game_type === "cs2";
    sendJSON(ctx, 200, {
      mods: s.mods,
      capabilities: {
        mods_allowed: s.mods_supported,
        workshop_available: workshop,
        workshop_reason: workshop
          ? null
          : "Für dieses Spiel gibt es keinen Steam Workshop.",
      },
    });
  });
  for (const action of ["enable", "disable"] as const) {
    r.post(`/api/v1/gameservers/:id/mods/:modId/${action}`, (ctx) => {
      const s = ownServer(sim, ctx);
      const body = jsonBody(ctx);
      const mod = s.mods.find((m) => m.id === ctx.params.modId);
      if (!mod) throw notFound("MOD_NOT_FOUND", "Diese Mod gibt es nicht.");
      idempotent(
        ctx,
        sim.world.account(s.owner),
        `mod:${s.id}:${mod.id}:${action}`,
        body,
        () => {
          if (!s.mods_supported)
            throw forbidden(
              "MODS_NOT_ALLOWED",
              "Mods sind für diesen Server nicht erlaubt.",
            );
          mustBeStopped(s, "Mods änderst");
          requireIdle(s);
          mod.enabled = action === "enable";
          return {
            status: 200,
            body: {
              mod: { ...mod },
              enabled: mod.enabled,
              disabled: !mod.enabled,
              deleted: false,
            },
          };
        },
      );
    });
  }
  r.delete("/api/v1/gameservers/:id/mods/:modId", (ctx) => {
    const s = ownServer(sim, ctx);
    const body = jsonBody(ctx, { optional: true });
    idempotent(
      ctx,
      sim.world.account(s.owner),
      `mod:${s.id}:${ctx.params.modId}:delete`,
      body,
      () => {
        const mod = s.mods.find((m) => m.id === ctx.params.modId);
        if (!mod) throw notFound("MOD_NOT_FOUND", "Diese Mod gibt es nicht.");
        mustBeStopped(s, "Mods entfernst");
        s.mods = s.mods.filter((m) => m !== mod);
        return {
          status: 200,
          body: {
            mod: { ...mod, enabled: false },
            enabled: false,
            disabled: true,
            deleted: true,
          },
        };
      },
    );
  });

  r.get("/api/v1/gameservers/:id/secrets/server-password", (ctx) => {
    const s = ownServer(sim, ctx);
    sendJSON(ctx, 200, {
      server_password: passwordStatus(s),
      applied: s.password.apply_status === "applied",
    });
  });
  r.put("/api/v1/gameservers/:id/secrets/server-password", (ctx) => {
    const s = ownServer(sim, ctx);
    const body = jsonBody(ctx);
    idempotent(
      ctx,
      sim.world.account(s.owner),
      `password:${s.id}`,
      body,
      () => {
        if (body.expected_version !== s.password.version) {
          throw conflict(
            "PASSWORD_VERSION_CONFLICT",
            "Das Passwort wurde inzwischen geändert. Bitte neu laden.",
          );
        }
        const clear = body.clear === true;
        if (!clear) {
          const pw = body.password;
          if (typeof pw !== "string")
            throw badRequest(
              "PASSWORD_REQUIRED",
              "Bitte ein Passwort angeben oder clear setzen.",
            );
          sim.secrets.note("server_password", pw);
          if ([...pw].length < 4 || [...pw].length > 64)
            throw badRequest(
              "PASSWORD_INVALID",
              "Das Serverpasswort braucht 4 bis 64 Zeichen.",
            );
          if (!/^[\x20-\x7e]+$/.test(pw))
            throw badRequest(
              "PASSWORD_INVALID",
              "Erlaubt sind nur druckbare ASCII-Zeichen.",
            );
        }
        mustBeStopped(s, "das Passwort änderst");
        s.password.secret = clear ? null : (body.password as string);
        s.password.version += 1;
        s.password.apply_status = "pending";
        s.password.updated_at = sim.world.iso();
        const v = s.password.version;
        sim.clock.after(2_000, () => {
          if (s.password.version !== v) return;
          s.password.applied_version = v;
          s.password.apply_status = "applied";
          s.password.last_applied_at = sim.world.iso();
        });
        return {
          status: 200,
          body: { server_password: passwordStatus(s), applied: false },
        };
      },
    );
  });

  r.get("/api/v1/gameservers/:id/sftp", (ctx) =>
    sendJSON(ctx, 200, { sftp: sftpWire(sim, ownServer(sim, ctx)) }),
  );
  r.put("/api/v1/gameservers/:id/sftp", (ctx) => {
    const s = ownServer(sim, ctx);
    const body = jsonBody(ctx);
    idempotent(ctx, sim.world.account(s.owner), `sftp:${s.id}`, body, () => {
      if (!s.ftp_supported)
        throw forbidden(
          "SFTP_NOT_SUPPORTED",
          "SFTP ist für diesen Server nicht verfügbar.",
        );
      const key = str(body, "public_key", {
        min: 1,
        max: 16_384,
        code: "SFTP_PUBLIC_KEY_INVALID",
      });
      const fp = sshFingerprint(key);
      if (!fp)
        throw badRequest(
          "SFTP_PUBLIC_KEY_INVALID",
          "Das ist kein gültiger öffentlicher SSH-Schlüssel (ssh-ed25519, ssh-rsa oder ecdsa).",
        );
      Object.assign(s.sftp, {
        status: "active",
        authentication: "public_key",
        public_key_fingerprint: fp,
        managed_key: false,
        private_key_pem: null,
        password: null,
      });
      return { status: 200, body: { sftp: sftpWire(sim, s) } };
    });
  });
  r.post("/api/v1/gameservers/:id/sftp/managed", (ctx) => {
    const s = ownServer(sim, ctx);
    if (!s.ftp_supported)
      throw forbidden(
        "SFTP_NOT_SUPPORTED",
        "SFTP ist für diesen Server nicht verfügbar.",
      );
    const { privateKey, publicKey } = generateKeyPairSync("ed25519");
    const der = publicKey.export({ format: "der", type: "spki" });
    const raw = der.subarray(der.length - 32);
    const name = Buffer.from("ssh-ed25519");
    const blob = Buffer.concat([
      Buffer.from([0, 0, 0, name.length]),
      name,
      Buffer.from([0, 0, 0, 32]),
      raw,
    ]);
    Object.assign(s.sftp, {
      status: "active",
      authentication: "managed_key+password",
      public_key_fingerprint: sshFingerprint(
        `ssh-ed25519 ${blob.toString("base64")}`,
      ),
      managed_key: true,
      private_key_pem: privateKey
        .export({ format: "pem", type: "pkcs8" })
        .toString(),
      password: randomBytes(12).toString("base64url"),
    });
    sim.secrets.note("sftp_password", s.sftp.password);
    sim.secrets.note("sftp_private_key", s.sftp.private_key_pem);
    sendJSON(ctx, 200, { sftp: sftpWire(sim, s) });
  });
  r.delete("/api/v1/gameservers/:id/sftp", (ctx) => {
    const s = ownServer(sim, ctx);
    Object.assign(s.sftp, {
      status: "disabled",
      authentication: null,
      public_key_fingerprint: null,
      managed_key: false,
      private_key_pem: null,
      password: null,
    });
    sendJSON(ctx, 200, { sftp: sftpWire(sim, s) });
  });
  r.get("/api/v1/gameservers/:id/sftp/key", (ctx) => {
    const s = ownServer(sim, ctx);
    if (!s.sftp.private_key_pem)
      throw notFound(
        "SFTP_KEY_UNAVAILABLE",
        "Es gibt keinen verwalteten Schlüssel zum Herunterladen.",
      );
    sendBinary(
      ctx,
      "application/x-pem-file",
      Buffer.from(s.sftp.private_key_pem, "utf8"),
      {
        "Content-Disposition": `attachment; filename="${s.id}-sftp.pem"`,
      },
    );
  });
  r.get("/api/v1/gameservers/:id/sftp/password", (ctx) => {
    const s = ownServer(sim, ctx);
    if (s.sftp.status !== "active" || !s.sftp.password)
      throw conflict(
        "SFTP_PASSWORD_UNAVAILABLE",
        "Für diesen Server gibt es kein SFTP-Passwort.",
      );
    sendJSON(ctx, 200, {
      credential: { kind: "sftp_password", value: s.sftp.password },
    });
  });

  r.get("/api/v1/gameservers/:id/admins", (ctx) => {
    const s = ownServer(sim, ctx);
    sendJSON(ctx, 200, {
      admins: s.admins,
      roles: ADMIN_ROLES,
      platforms: ADMIN_PLATFORMS,
      applied: true,
    });
  });
  r.put("/api/v1/gameservers/:id/admins", (ctx) => {
    const s = ownServer(sim, ctx);
    const body = jsonBody(ctx);
    idempotent(ctx, sim.world.account(s.owner), `admins:${s.id}`, body, () => {
      const list = body.admins;
      if (!Array.isArray(list))
        throw badRequest("ADMINS_INVALID", "admins muss eine Liste sein.");
      if (list.length > 20)
        throw badRequest(
          "ADMINS_LIMIT_EXCEEDED",
          "Höchstens 20 Admins sind möglich.",
        );
      const admins = list.map((raw, i) => {
        const a = (raw ?? {}) as Record<string, unknown>;
        const platform = String(a.platform ?? "");
        const role = String(a.role ?? "");
        const userid = String(a.userid ?? "").trim();
        const name = String(a.name ?? "").trim();
        if (!ADMIN_PLATFORMS.includes(platform))
          throw badRequest(
            "ADMINS_INVALID",
            `Eintrag ${i + 1}: unbekannte Plattform „${platform}“.`,
          );
        if (!ADMIN_ROLES.includes(role))
          throw badRequest(
            "ADMINS_INVALID",
            `Eintrag ${i + 1}: unbekannte Rolle „${role}“.`,
          );
        if (!userid || userid.length > 64)
          throw badRequest(
            "ADMINS_INVALID",
            `Eintrag ${i + 1}: die Nutzer-ID fehlt.`,
          );
        return {
          platform,
          userid,
          name: name || userid,
          role,
          permission_level: role === "owner" ? 100 : role === "admin" ? 80 : 50,
        };
      });
      mustBeStopped(s, "Admins änderst");
      s.admins = admins;
      return { status: 200, body: { admins, applied: false } };
    });
  });
}
