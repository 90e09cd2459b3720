// Control API for tests: scenarios, sign-in approval, faults, clock, request log
// and a few nudges of the simulated world.
import { ApiError, badRequest, notFound } from "../core/errors";
import type { FaultSpec } from "../core/faults";
import { jsonBody, sendJSON, sendNoContent, Router } from "../core/http";
import type { Sim } from "../context";
import { SCENARIOS } from "../data/scenarios";
import type { Activity, User } from "../data/world";
import { completeStripe, confirmBankTransfer } from "../api/commerce";
import { presenceFor } from "../api/views";
import { applyUpdateControl } from "../updates/control";

function userRef(sim: Sim, ref: unknown): User {
  const r = String(ref ?? "")
    .trim()
    .toLowerCase();
  const u = [...sim.world.users.values()].find(
    (x) =>
      !x.deleted &&
      (x.id.toLowerCase() === r ||
        x.email.toLowerCase() === r ||
        x.username.toLowerCase() === r ||
        x.id.toLowerCase() === `usr_${r}`),
  );
  if (!u)
    throw notFound(
      "USER_NOT_FOUND",
      `Unbekannter Nutzer „${String(ref ?? "")}“.`,
    );
  return u;
}

const FAULT_KEYS = new Set([
  "service",
  "method",
  "path",
  "times",
  "delay_ms",
  "status",
  "code",
  "message",
  "body",
  "content_type",
  "drop",
  "malformed",
  "sse",
]);

function parseFault(body: Record<string, unknown>): FaultSpec {
  for (const k of Object.keys(body))
    if (!FAULT_KEYS.has(k))
      throw badRequest("FAULT_INVALID", `Unbekanntes Feld „${k}“.`);
  if (typeof body.path !== "string" || !body.path.startsWith("/"))
    throw badRequest(
      "FAULT_INVALID",
      'path muss mit / beginnen ("*" als Platzhalter).',
    );
  if (
    body.service !== undefined &&
    !["sso", "api", "updates", "web"].includes(String(body.service))
  ) {
    throw badRequest(
      "FAULT_INVALID",
      "service muss sso, api, updates oder web sein.",
    );
  }
  if (
    body.sse !== undefined &&
    ![
      "close",
      "stall",
      "garbage",
      "long_line",
      "bad_id",
      "http_error",
    ].includes(String(body.sse))
  ) {
    throw badRequest(
      "FAULT_INVALID",
      "sse muss close, stall, garbage, long_line, bad_id oder http_error sein.",
    );
  }
  const acts = ["status", "drop", "malformed", "sse", "delay_ms"].filter(
    (k) => body[k] !== undefined && body[k] !== false,
  );
  if (acts.length === 0)
    throw badRequest(
      "FAULT_INVALID",
      "Mindestens eines von status, drop, malformed, sse, delay_ms angeben.",
    );
  return body as unknown as FaultSpec;
}

export function controlRouter(
  sim: Sim,
  info: () => Record<string, unknown>,
): Router {
  const r = new Router();
  r.get("/control/health", (ctx) =>
    sendJSON(ctx, 200, {
      ok: true,
      scenario: sim.world.scenario,
      now: sim.clock.iso(),
      clock: sim.clock.mode,
      ...info(),
    }),
  );
  r.get("/control/scenarios", (ctx) =>
    sendJSON(ctx, 200, { scenarios: SCENARIOS, current: sim.world.scenario }),
  );
  r.post("/control/reset", (ctx) => {
    const body = jsonBody(ctx, { optional: true });
    const name = String(body.scenario ?? "default");
    if (!(SCENARIOS as readonly string[]).includes(name))
      throw badRequest(
        "SCENARIO_UNKNOWN",
        `Szenarien: ${SCENARIOS.join(", ")}.`,
      );
    sim.reset(name);
    sendJSON(ctx, 200, { scenario: name });
  });
  r.get("/control/accounts", (ctx) => {
    const users = [...sim.world.users.values()].filter((u) => !u.deleted);
    sendJSON(ctx, 200, {
      accounts: users.map((u) => ({
        id: u.id,
        email: u.email,
        username: u.username,
        display_name: u.display_name,
        demo: u.demo,
        password: u.demo ? u.password : null,
        presence: presenceFor(sim.world, u.id, u.id)?.status,
      })),
    });
  });

  r.post("/control/sso/approve-next", (ctx) => {
    const body = jsonBody(ctx, { optional: true });
    const deny = body.deny === true;
    const user =
      deny || body.user === undefined ? null : userRef(sim, body.user);
    if (user && !user.demo)
      throw badRequest(
        "USER_NOT_DEMO",
        "Nur Demo-Konten können sich anmelden.",
      );
    const count =
      typeof body.count === "number" && body.count > 0
        ? Math.min(100, Math.floor(body.count))
        : 1;
    for (let i = 0; i < count; i++)
      sim.sso.approvals.push({ userId: user?.id ?? null, deny });
    sendJSON(ctx, 200, {
      queued: sim.sso.approvals.length,
      user_id: user?.id ?? null,
      deny,
    });
  });
  r.delete("/control/sso/approvals", (ctx) => {
    sim.sso.approvals = [];
    sendNoContent(ctx);
  });
  r.post("/control/sso/lifetimes", (ctx) => {
    const body = jsonBody(ctx);
    if (typeof body.access_seconds === "number" && body.access_seconds >= 0)
      sim.sso.accessSeconds = Math.floor(body.access_seconds);
    if (typeof body.refresh_seconds === "number" && body.refresh_seconds >= 0)
      sim.sso.refreshSeconds = Math.floor(body.refresh_seconds);
    sendJSON(ctx, 200, {
      access_seconds: sim.sso.accessSeconds,
      refresh_seconds: sim.sso.refreshSeconds,
    });
  });

  r.get("/control/faults", (ctx) =>
    sendJSON(ctx, 200, { faults: sim.faults.list() }),
  );
  r.post("/control/faults", (ctx) =>
    sendJSON(ctx, 201, { fault: sim.faults.add(parseFault(jsonBody(ctx))) }),
  );
  r.delete("/control/faults", (ctx) => {
    sim.faults.clear();
    sendNoContent(ctx);
  });
  r.delete("/control/faults/:id", (ctx) => {
    if (!sim.faults.remove(ctx.params.id))
      throw notFound("FAULT_NOT_FOUND", "Diese Störung gibt es nicht.");
    sendNoContent(ctx);
  });

  r.get("/control/clock", (ctx) =>
    sendJSON(ctx, 200, {
      now: sim.clock.iso(),
      mode: sim.clock.mode,
      pending_tasks: sim.clock.pendingTasks(),
    }),
  );
  r.post("/control/clock/advance", (ctx) => {
    const body = jsonBody(ctx);
    const ms =
      typeof body.ms === "number"
        ? body.ms
        : typeof body.seconds === "number"
          ? body.seconds * 1000
          : NaN;
    if (!Number.isFinite(ms) || ms < 0 || ms > 366 * 86400_000)
      throw badRequest(
        "CLOCK_INVALID",
        "seconds oder ms (nicht negativ) angeben.",
      );
    sim.clock.advance(ms);
    sendJSON(ctx, 200, {
      now: sim.clock.iso(),
      pending_tasks: sim.clock.pendingTasks(),
    });
  });

  r.get("/control/requests", (ctx) => {
    const since = ctx.query.get("since");
    const requests = sim.log.list({
      service: ctx.query.get("service") ?? undefined,
      method: ctx.query.get("method") ?? undefined,
      pathPrefix: ctx.query.get("path_prefix") ?? undefined,
      since: since === null ? undefined : Number(since),
    });
    sendJSON(ctx, 200, { requests, last_seq: sim.log.lastSeq() });
  });
  r.delete("/control/requests", (ctx) => {
    sim.log.clear();
    sendNoContent(ctx);
  });
  // Everything secret issued or received since the start (resets included),
  // plus the current accounts' passwords.
  r.get("/control/secrets", (ctx) => {
    for (const u of sim.world.users.values())
      sim.secrets.note("account_password", u.password);
    sendJSON(ctx, 200, { secrets: sim.secrets.list() });
  });

  r.post("/control/presence", (ctx) => {
    const body = jsonBody(ctx);
    const user = userRef(sim, body.user);
    const status = String(body.status ?? "");
    if (!["online", "away", "busy", "invisible", "offline"].includes(status))
      throw badRequest("PRESENCE_STATUS_INVALID", "Unbekannter Status.");
    let activity: Activity | null | undefined;
    if (body.activity === null) activity = null;
    else if (body.activity && typeof body.activity === "object") {
      const a = body.activity as Record<string, unknown>;
      activity = {
        type: String(a.type ?? "game"),
        game_id: (a.game_id as string | undefined) ?? null,
        game_name: (a.game_name as string | undefined) ?? null,
        server_id: (a.server_id as string | undefined) ?? null,
        server_name: (a.server_name as string | undefined) ?? null,
        joinable: typeof a.joinable === "boolean" ? a.joinable : null,
        started_at: sim.world.iso(),
      };
    }
    sim.world.setPresence(user.id, status, activity);
    sendJSON(ctx, 200, { presence: presenceFor(sim.world, user.id, user.id) });
  });
  r.post("/control/messages", (ctx) => {
    const body = jsonBody(ctx);
    const from = userRef(sim, body.from);
    const to = userRef(sim, body.to);
    const content = String(body.content ?? "").trim();
    if (!content) throw badRequest("MESSAGE_CONTENT_INVALID", "content fehlt.");
    const c = sim.world.openConversation(from.id, to.id);
    sendJSON(ctx, 201, { message: sim.world.addMessage(c, from.id, content) });
  });
  r.post("/control/notifications", (ctx) => {
    const body = jsonBody(ctx);
    const user = userRef(sim, body.user);
    const n = sim.world.notify(
      user.id,
      String(body.type ?? "system"),
      String(body.title ?? "Hinweis"),
      String(body.body ?? ""),
    );
    sendJSON(ctx, 201, { notification: n });
  });
  r.post("/control/friend-requests", (ctx) => {
    const body = jsonBody(ctx);
    const from = userRef(sim, body.from);
    const to = userRef(sim, body.to);
    if (sim.world.findFriendship(from.id, to.id))
      throw new ApiError(
        409,
        "FRIENDSHIP_EXISTS",
        "Es gibt schon eine Beziehung.",
      );
    const f = {
      id: `fs_ctl_${Date.now().toString(36)}${Math.floor(Math.random() * 1e4)}`,
      requester: from.id,
      addressee: to.id,
      status: "pending" as const,
      created_at: sim.world.iso(),
      accepted_at: null,
    };
    sim.world.friendships.push(f);
    sim.world.signal(to.id, "friend_request");
    sendJSON(ctx, 201, { friendship_id: f.id });
  });
  r.post("/control/gameservers/:id/fail-next", (ctx) => {
    const s = sim.world.findServer(ctx.params.id);
    if (!s)
      throw notFound(
        "GAMESERVER_NOT_FOUND",
        "Diesen Spielserver gibt es nicht.",
      );
    s.failNext = true;
    sendJSON(ctx, 200, { gameserver_id: s.id, fail_next: true });
  });
  // As if someone else saved the server's settings: a new version, so a
  // client still holding the old one runs into a conflict.
  r.post("/control/gameservers/:id/settings", (ctx) => {
    const s = sim.world.findServer(ctx.params.id);
    if (!s)
      throw notFound(
        "GAMESERVER_NOT_FOUND",
        "Diesen Spielserver gibt es nicht.",
      );
    const body = jsonBody(ctx, { optional: true });
    const changes = body.settings ?? {};
    if (typeof changes !== "object" || Array.isArray(changes))
      throw badRequest("SETTINGS_INVALID", "settings muss ein Objekt sein.");
    s.settings = { ...s.settings, ...(changes as Record<string, unknown>) };
    s.settings_version += 1;
    s.settings_updated_at = sim.world.iso();
    sendJSON(ctx, 200, {
      gameserver_id: s.id,
      version: s.settings_version,
      settings: s.settings,
    });
  });
  r.post("/control/stripe/:id/complete", (ctx) => {
    const body = jsonBody(ctx, { optional: true });
    const s = completeStripe(
      sim,
      ctx.params.id,
      body.outcome === "cancelled" ? "cancelled" : "paid",
    );
    sendJSON(ctx, 200, { session_id: s.id, status: s.status });
  });
  r.post("/control/bank-transfers/confirm", (ctx) => {
    const ref = String(jsonBody(ctx).reference ?? "");
    if (!confirmBankTransfer(sim, ref))
      throw notFound(
        "REFERENCE_NOT_FOUND",
        "Keine offene Zahlung mit diesem Verwendungszweck.",
      );
    sendJSON(ctx, 200, { confirmed: true });
  });
  r.post("/control/downloads", (ctx) => {
    const body = jsonBody(ctx);
    if (typeof body.windows_enabled === "boolean")
      sim.world.downloads.windows_enabled = body.windows_enabled;
    if (typeof body.linux_enabled === "boolean")
      sim.world.downloads.linux_enabled = body.linux_enabled;
    sim.world.downloads.updated_at = sim.world.iso();
    sendJSON(ctx, 200, { downloads: sim.world.downloads });
  });
  r.get("/control/updates", (ctx) =>
    sendJSON(ctx, 200, { updates: sim.updates }),
  );
  r.post("/control/updates", (ctx) => {
    sim.updates = applyUpdateControl(sim.updates, jsonBody(ctx));
    sendJSON(ctx, 200, { updates: sim.updates });
  });
  r.post("/control/voice", (ctx) => {
    const body = jsonBody(ctx);
    const voice = sim.world.voice;
    if (typeof body.enabled === "boolean") voice.enabled = body.enabled;
    if (typeof body.ready === "boolean") voice.ready = body.ready;
    if (typeof body.runtime_contract === "string")
      voice.runtime_contract = body.runtime_contract;
    sendJSON(ctx, 200, { voice });
  });
  r.post("/control/platform", (ctx) => {
    const body = jsonBody(ctx);
    sim.world.platformDegraded = body.degraded === true;
    sendJSON(ctx, 200, { degraded: sim.world.platformDegraded });
  });
  return r;
}
