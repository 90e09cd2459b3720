// Account profile, avatar, password, privacy, security log and presence.
import { ApiError, badRequest } from "../core/errors";
import {
  clampInt,
  jsonBody,
  sendJSON,
  sendNoContent,
  sendBinary,
  type Ctx,
  type Router,
} from "../core/http";
import { requireUser } from "../core/auth";
import { seqId } from "../core/ids";
import type { Sim } from "../context";
import { str } from "./common";
import { presenceFor, profileOf } from "./views";

const PRESENCE = ["online", "away", "busy", "invisible", "offline"];
const VISIBILITY = ["everyone", "friends", "nobody"];
const LOCALES = ["de-DE", "de-AT", "de-CH", "en-US", "en-GB"];

function patchProfile(sim: Sim, ctx: Ctx): void {
  const user = requireUser(sim, ctx);
  const body = jsonBody(ctx);
  const next = { ...user };
  const text = (
    key:
      | "username"
      | "display_name"
      | "company_name"
      | "phone"
      | "avatar_url"
      | "locale",
    max: number,
  ) => {
    if (!(key in body)) return;
    const v = body[key];
    if (v !== null && typeof v !== "string")
      throw badRequest("PROFILE_INVALID", `„${key}“ muss Text oder null sein.`);
    const t = typeof v === "string" ? v.trim() : null;
    if (t !== null && [...t].length > max)
      throw badRequest(
        "PROFILE_INVALID",
        `„${key}“ ist zu lang (höchstens ${max} Zeichen).`,
      );
    (next as Record<string, unknown>)[key] = t === "" ? null : t;
  };
  text("username", 32);
  text("display_name", 64);
  text("company_name", 100);
  text("phone", 32);
  text("avatar_url", 500);
  text("locale", 10);
  // Clients make avatar paths absolute on this API and send them back so.
  const ownAvatars = `${sim.urls.api}/api/v1/avatars/`;
  if (next.avatar_url?.startsWith(ownAvatars))
    next.avatar_url = next.avatar_url.slice(sim.urls.api.length);
  if (
    next.username === null ||
    !/^[A-Za-z0-9._-]{3,32}$/.test(String(next.username))
  ) {
    throw badRequest(
      "PROFILE_INVALID",
      "Der Benutzername braucht 3 bis 32 Zeichen (Buchstaben, Ziffern, Punkt, Binde- und Unterstrich).",
    );
  }
  if (next.display_name === null) next.display_name = next.username;
  if (next.phone && !/^\+?[0-9 ()/-]{5,32}$/.test(next.phone))
    throw badRequest("PROFILE_INVALID", "Die Telefonnummer ist ungültig.");
  if (next.locale === null) next.locale = "de-DE";
  if (!LOCALES.includes(next.locale))
    throw badRequest(
      "PROFILE_INVALID",
      `Sprache ${next.locale} wird nicht unterstützt.`,
    );
  if (
    next.avatar_url &&
    !/^(https:\/\/|\/api\/v1\/avatars\/)/.test(next.avatar_url)
  ) {
    throw badRequest(
      "PROFILE_INVALID",
      "Die Avatar-Adresse muss mit https:// beginnen.",
    );
  }
  const taken = [...sim.world.users.values()].some(
    (u) =>
      u.id !== user.id &&
      u.username.toLowerCase() === String(next.username).toLowerCase(),
  );
  if (taken)
    throw new ApiError(
      409,
      "USERNAME_CONFLICT",
      "Dieser Benutzername ist bereits vergeben.",
    );
  Object.assign(user, next, { updated_at: sim.world.iso() });
  sim.world.signalFriendsOf(user.id, "friends");
  sendJSON(ctx, 200, { profile: profileOf(user) });
}

/** The one part named "avatar" of a multipart body. */
function avatarPart(ctx: Ctx): { type: string; data: Buffer } {
  const ct = String(ctx.req.headers["content-type"] ?? "");
  const m = /^multipart\/form-data;.*boundary="?([^";]+)"?/i.exec(ct);
  if (!m)
    throw new ApiError(
      415,
      "UNSUPPORTED_MEDIA_TYPE",
      "Erwartet wird multipart/form-data.",
    );
  const delim = Buffer.from(`--${m[1]}`);
  const raw = ctx.rawBody;
  let pos = raw.indexOf(delim);
  while (pos >= 0) {
    const start = pos + delim.length + 2;
    const next = raw.indexOf(delim, start);
    if (next < 0) break;
    const part = raw.subarray(start, next - 2);
    const headEnd = part.indexOf("\r\n\r\n");
    if (headEnd > 0) {
      const head = part.subarray(0, headEnd).toString("utf8");
      if (/name="avatar"/i.test(head)) {
        const type = /content-type:\s*([^\r\n]+)/i.exec(head)?.[1].trim() ?? "";
        return { type, data: part.subarray(headEnd + 4) };
      }
    }
    pos = next;
  }
  throw badRequest("AVATAR_REQUIRED", "Das Formularfeld „avatar“ fehlt.");
}

function uploadAvatar(sim: Sim, ctx: Ctx): void {
  const user = requireUser(sim, ctx);
  const { type, data } = avatarPart(ctx);
  const png = data
    .subarray(0, 8)
    .equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]));
  const jpeg = data[0] === 0xff && data[1] === 0xd8 && data[2] === 0xff;
  if (!((type === "image/png" && png) || (type === "image/jpeg" && jpeg))) {
    throw badRequest(
      "AVATAR_INVALID",
      "Nur PNG- oder JPEG-Bilder sind erlaubt.",
    );
  }
  if (data.length > 5 * 1024 * 1024)
    throw new ApiError(
      413,
      "AVATAR_TOO_LARGE",
      "Das Bild darf höchstens 5 MiB groß sein.",
    );
  const name = `${seqId("av")}.${png ? "png" : "jpg"}`;
  sim.world.avatars.set(name, { type, data: Buffer.from(data) });
  user.avatar_url = `/api/v1/avatars/${name}`;
  user.updated_at = sim.world.iso();
  sendJSON(ctx, 200, { profile: profileOf(user) });
}

function changePassword(sim: Sim, ctx: Ctx): void {
  const user = requireUser(sim, ctx);
  const body = jsonBody(ctx);
  const current = str(body, "current_password", { max: 200 });
  const next = str(body, "new_password", { max: 200 });
  sim.secrets.note("account_password", current);
  sim.secrets.note("account_password", next);
  if (user.password === null || current !== user.password) {
    throw new ApiError(
      403,
      "CURRENT_PASSWORD_INVALID",
      "Das aktuelle Passwort ist falsch.",
    );
  }
  if ([...next].length < 10)
    throw badRequest(
      "PASSWORD_TOO_WEAK",
      "Das neue Passwort braucht mindestens 10 Zeichen.",
    );
  if (next === current)
    throw badRequest(
      "PASSWORD_UNCHANGED",
      "Das neue Passwort muss sich vom alten unterscheiden.",
    );
  user.password = next;
  user.updated_at = sim.world.iso();
  sim.world.account(user.id).securityEvents.unshift({
    id: (sim.world.account(user.id).securityEvents[0]?.id ?? 1000) + 1,
    type: "password_changed",
    success: true,
    ip_address: ctx.req.socket.remoteAddress ?? null,
    user_agent: (ctx.req.headers["user-agent"] as string | undefined) ?? null,
    created_at: sim.world.iso(),
  });
  sendNoContent(ctx);
}

function patchPrivacy(sim: Sim, ctx: Ctx): void {
  const user = requireUser(sim, ctx);
  const body = jsonBody(ctx);
  const p = sim.world.privacyOf(user.id);
  const next = { ...p };
  for (const k of [
    "presence_visibility",
    "activity_visibility",
    "join_visibility",
  ] as const) {
    if (!(k in body)) continue;
    const v = body[k];
    if (typeof v !== "string" || !VISIBILITY.includes(v)) {
      throw badRequest(
        "PRIVACY_INVALID",
        `„${k}“ muss everyone, friends oder nobody sein.`,
      );
    }
    next[k] = v;
  }
  Object.assign(p, next, { updated_at: sim.world.iso() });
  sim.world.signalFriendsOf(user.id, "presence");
  sendJSON(ctx, 200, { privacy: p });
}

function deleteAccount(sim: Sim, ctx: Ctx): void {
  const user = requireUser(sim, ctx);
  const body = jsonBody(ctx);
  const email = str(body, "confirm_email", { max: 320 });
  if (email.trim().toLowerCase() !== user.email.toLowerCase()) {
    throw badRequest(
      "CONFIRM_EMAIL_MISMATCH",
      "Die E-Mail-Adresse stimmt nicht mit dem Konto überein.",
    );
  }
  // Running contracts keep the account, as their records must be kept.
  if (sim.world.account(user.id).servers.length > 0) {
    throw new ApiError(
      409,
      "ACCOUNT_DELETION_RESTRICTED",
      "Bitte kündige zuerst alle Spielserver.",
    );
  }
  sim.world.signalFriendsOf(user.id, "friends");
  user.deleted = true;
  sim.sso.revokeUser(user.id);
  sendNoContent(ctx);
}

export function registerAccount(r: Router, sim: Sim): void {
  r.get("/api/v1/account/profile", (ctx) =>
    sendJSON(ctx, 200, { profile: profileOf(requireUser(sim, ctx)) }),
  );
  r.patch("/api/v1/account/profile", (ctx) => patchProfile(sim, ctx));
  r.post("/api/v1/account/avatar", (ctx) => uploadAvatar(sim, ctx));
  r.delete("/api/v1/account/avatar", (ctx) => {
    const user = requireUser(sim, ctx);
    user.avatar_url = null;
    user.updated_at = sim.world.iso();
    sendJSON(ctx, 200, { profile: profileOf(user) });
  });
  r.get("/api/v1/avatars/:file", (ctx) => {
    const a = sim.world.avatars.get(ctx.params.file);
    if (!a) throw new ApiError(404, "NOT_FOUND", "Bild nicht gefunden.");
    sendBinary(ctx, a.type, a.data, {
      "Cache-Control": "public, max-age=3600",
    });
  });
  r.post("/api/v1/account/password", (ctx) => changePassword(sim, ctx));
  r.get("/api/v1/account/privacy", (ctx) =>
    sendJSON(ctx, 200, {
      privacy: sim.world.privacyOf(requireUser(sim, ctx).id),
    }),
  );
  r.patch("/api/v1/account/privacy", (ctx) => patchPrivacy(sim, ctx));
  r.get("/api/v1/account/security-events", (ctx) => {
    const user = requireUser(sim, ctx);
    const limit = clampInt(ctx, "limit", 1, 200, 50);
    const events = sim.world.account(user.id).securityEvents.slice(0, limit);
    sendJSON(ctx, 200, { events, count: events.length });
  });
  r.delete("/api/v1/account", (ctx) => deleteAccount(sim, ctx));

  r.get("/api/v1/presence/me", (ctx) => {
    const user = requireUser(sim, ctx);
    sendJSON(ctx, 200, { presence: presenceFor(sim.world, user.id, user.id) });
  });
  r.patch("/api/v1/presence/me", (ctx) => {
    const user = requireUser(sim, ctx);
    const body = jsonBody(ctx);
    const status = body.status;
    if (typeof status !== "string" || !PRESENCE.includes(status)) {
      throw badRequest(
        "PRESENCE_STATUS_INVALID",
        `Status muss einer von ${PRESENCE.join(", ")} sein.`,
      );
    }
    sim.world.setPresence(user.id, status);
    sendJSON(ctx, 200, { presence: presenceFor(sim.world, user.id, user.id) });
  });
}
