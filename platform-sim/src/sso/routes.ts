// OAuth 2.0 authorisation server with PKCE (S256) for the desktop client.
import { ApiError } from "../core/errors";
import {
  formBody,
  redirect,
  sendHTML,
  sendJSON,
  sendNoContent,
  type Ctx,
  Router,
} from "../core/http";
import { randomToken } from "../core/ids";
import { bearer } from "../core/auth";
import type { Sim } from "../context";
import type { User } from "../data/world";
import { loginPage, ssoErrorPage } from "./pages";
import { CLIENT_ID, SCOPES, type AuthRequest, type TokenPair } from "./store";

export const AUTHORIZE_PATH = "/api/v1/auth/sso/authorize";
const COOKIE = "hv_sso";

function validRedirectUri(raw: string): boolean {
  let u: URL;
  try {
    u = new URL(raw);
  } catch {
    return false;
  }
  return (
    u.protocol === "http:" &&
    u.hostname === "127.0.0.1" &&
    u.pathname === "/callback" &&
    u.username === "" &&
    u.password === "" &&
    u.search === "" &&
    u.hash === "" &&
    !raw.includes("#")
  );
}

function back(redirectUri: string, params: Record<string, string>): string {
  const u = new URL(redirectUri);
  for (const [k, v] of Object.entries(params)) u.searchParams.set(k, v);
  return u.toString();
}

function cookieSession(ctx: Ctx): string | undefined {
  const raw = ctx.req.headers.cookie ?? "";
  for (const part of raw.split(";")) {
    const [k, ...v] = part.trim().split("=");
    if (k === COOKIE) return v.join("=");
  }
  return undefined;
}

function demoUsers(sim: Sim): User[] {
  return [...sim.world.users.values()].filter((u) => u.demo && !u.deleted);
}

function findDemoUser(sim: Sim, login: string): User | undefined {
  const l = login.trim().toLowerCase();
  if (!l) return undefined;
  return demoUsers(sim).find(
    (u) =>
      u.email.toLowerCase() === l ||
      u.username.toLowerCase() === l ||
      u.id === login.trim(),
  );
}

function securityEvent(
  sim: Sim,
  userId: string,
  type: string,
  success: boolean,
  ctx: Ctx,
): void {
  const acc = sim.world.account(userId);
  const id = (acc.securityEvents[0]?.id ?? 1000) + 1;
  acc.securityEvents.unshift({
    id,
    type,
    success,
    ip_address: ctx.req.socket.remoteAddress ?? null,
    user_agent: (ctx.req.headers["user-agent"] as string | undefined) ?? null,
    created_at: sim.world.iso(),
  });
}

function completeSignIn(
  sim: Sim,
  ctx: Ctx,
  req: AuthRequest,
  user: User,
  headers: Record<string, string> = {},
): void {
  sim.sso.pending.delete(req.id);
  const code = sim.sso.issueCode(req, user.id);
  sim.secrets.note("authorization_code", code);
  securityEvent(sim, user.id, "login", true, ctx);
  const params: Record<string, string> = { code };
  if (req.state) params.state = req.state;
  redirect(ctx, back(req.redirect_uri, params), headers);
}

function deny(
  ctx: Ctx,
  req: AuthRequest,
  error: string,
  description: string,
): void {
  const params: Record<string, string> = {
    error,
    error_description: description,
  };
  if (req.state) params.state = req.state;
  redirect(ctx, back(req.redirect_uri, params));
}

function authorize(sim: Sim, ctx: Ctx): void {
  const q = ctx.query;
  const clientId = q.get("client_id") ?? "";
  const redirectUri = q.get("redirect_uri") ?? "";
  if (clientId !== CLIENT_ID) {
    return sendHTML(
      ctx,
      400,
      ssoErrorPage(
        "Unbekannte Anwendung",
        "Diese Anwendung ist bei Halvenkor nicht registriert (client_id).",
      ),
    );
  }
  if (!validRedirectUri(redirectUri)) {
    return sendHTML(
      ctx,
      400,
      ssoErrorPage(
        "Ungültige Rücksprungadresse",
        "Die redirect_uri muss http://127.0.0.1:<Port>/callback lauten.",
      ),
    );
  }
  const req: AuthRequest = {
    id: randomToken(16),
    client_id: clientId,
    redirect_uri: redirectUri,
    code_challenge: q.get("code_challenge") ?? "",
    state: q.get("state") ?? "",
    scope: (q.get("scope") ?? "").trim(),
    device_name: q.get("device_name") ?? "",
    createdMs: sim.clock.nowMs(),
  };
  if (q.get("response_type") !== "code") {
    return deny(
      ctx,
      req,
      "unsupported_response_type",
      "Nur response_type=code wird unterstützt.",
    );
  }
  if (q.get("code_challenge_method") !== "S256") {
    return deny(
      ctx,
      req,
      "invalid_request",
      "PKCE mit code_challenge_method=S256 ist erforderlich.",
    );
  }
  if (!/^[A-Za-z0-9_-]{43}$/.test(req.code_challenge)) {
    return deny(
      ctx,
      req,
      "invalid_request",
      "code_challenge fehlt oder ist ungültig.",
    );
  }
  const scopes = req.scope.split(/\s+/).filter(Boolean);
  if (!scopes.includes("identity") || scopes.some((s) => !SCOPES.includes(s))) {
    return deny(
      ctx,
      req,
      "invalid_scope",
      "Angefragter scope wird nicht unterstützt.",
    );
  }
  req.scope = scopes.join(" ");
  const prompt = q.get("prompt") ?? "";

  const approval = sim.sso.approvals.shift();
  if (approval) {
    if (approval.deny)
      return deny(
        ctx,
        req,
        "access_denied",
        "Die Anmeldung wurde abgebrochen.",
      );
    const user =
      (approval.userId && sim.world.user(approval.userId)) || demoUsers(sim)[0];
    if (!user)
      return deny(ctx, req, "access_denied", "Kein Demo-Konto vorhanden.");
    return completeSignIn(sim, ctx, req, user);
  }

  const session = cookieSession(ctx);
  const sessionUser = session
    ? sim.world.user(sim.sso.browserSessions.get(session) ?? "")
    : undefined;
  if (prompt !== "login" && sessionUser)
    return completeSignIn(sim, ctx, req, sessionUser);
  if (prompt === "none")
    return deny(
      ctx,
      req,
      "login_required",
      "Keine aktive Anmeldung im Browser.",
    );

  sim.sso.pending.set(req.id, req);
  sendHTML(
    ctx,
    200,
    loginPage({
      requestId: req.id,
      action: AUTHORIZE_PATH,
      deviceName: req.device_name,
      demoUsers: demoUsers(sim),
    }),
  );
}

function authorizeSubmit(sim: Sim, ctx: Ctx): void {
  const form = formBody(ctx);
  const req = sim.sso.pending.get(form.get("request_id") ?? "");
  if (!req || req.createdMs + 15 * 60_000 < sim.clock.nowMs()) {
    return sendHTML(
      ctx,
      400,
      ssoErrorPage(
        "Anmeldung abgelaufen",
        "Bitte starte die Anmeldung in Tavonix erneut.",
      ),
    );
  }
  if (form.get("action") === "cancel") {
    sim.sso.pending.delete(req.id);
    return deny(ctx, req, "access_denied", "Die Anmeldung wurde abgebrochen.");
  }
  const login = form.get("email") ?? "";
  const user = findDemoUser(sim, login);
  if (!user || user.password !== (form.get("password") ?? "")) {
    if (user) securityEvent(sim, user.id, "login", false, ctx);
    return sendHTML(
      ctx,
      401,
      loginPage({
        requestId: req.id,
        action: AUTHORIZE_PATH,
        deviceName: req.device_name,
        email: login,
        error: "E-Mail-Adresse oder Passwort ist falsch.",
        demoUsers: demoUsers(sim),
      }),
    );
  }
  const session = randomToken(24);
  sim.sso.browserSessions.set(session, user.id);
  completeSignIn(sim, ctx, req, user, {
    "Set-Cookie": `${COOKIE}=${session}; Path=/; HttpOnly; SameSite=Lax`,
  });
}

function tokenAnswer(sim: Sim, ctx: Ctx, pair: TokenPair): void {
  sim.secrets.note("access_token", pair.access_token);
  sim.secrets.note("refresh_token", pair.refresh_token);
  sendJSON(ctx, 200, pair, { Pragma: "no-cache" });
}

function token(sim: Sim, ctx: Ctx): void {
  const form = formBody(ctx);
  const grant = form.get("grant_type") ?? "";
  if (!grant) throw new ApiError(400, "INVALID_REQUEST", "grant_type fehlt.");
  if (grant !== "authorization_code" && grant !== "refresh_token") {
    throw new ApiError(
      400,
      "UNSUPPORTED_GRANT_TYPE",
      `grant_type ${grant} wird nicht unterstützt.`,
    );
  }
  if (form.get("client_id") !== CLIENT_ID) {
    throw new ApiError(401, "INVALID_CLIENT", "Unbekannte client_id.");
  }
  if (grant === "authorization_code") {
    const code = form.get("code") ?? "";
    const redirectUri = form.get("redirect_uri") ?? "";
    const verifier = form.get("code_verifier") ?? "";
    sim.secrets.note("code_verifier", verifier);
    if (!code || !redirectUri || !verifier) {
      throw new ApiError(
        400,
        "INVALID_REQUEST",
        "code, redirect_uri und code_verifier sind erforderlich.",
      );
    }
    const out = sim.sso.exchangeCode(code, redirectUri, verifier);
    if (!out.ok) throw new ApiError(400, "INVALID_GRANT", out.message);
    return tokenAnswer(sim, ctx, out.pair);
  }
  const refresh = form.get("refresh_token") ?? "";
  if (!refresh)
    throw new ApiError(400, "INVALID_REQUEST", "refresh_token fehlt.");
  const out = sim.sso.refreshTokens(refresh);
  if (!out.ok) {
    if (out.code === "REFRESH_TOKEN_REPLAY") {
      throw new ApiError(
        400,
        "REFRESH_TOKEN_REPLAY",
        "Das Refresh-Token wurde bereits verwendet; alle Sitzungen dieses Geräts wurden beendet.",
      );
    }
    throw new ApiError(
      400,
      "INVALID_GRANT",
      "Das Refresh-Token ist ungültig oder abgelaufen.",
    );
  }
  if (!sim.world.user(out.userId))
    throw new ApiError(400, "INVALID_GRANT", "Das Konto existiert nicht mehr.");
  tokenAnswer(sim, ctx, out.pair);
}

function revoke(sim: Sim, ctx: Ctx): void {
  const form = formBody(ctx);
  const tok = form.get("token") ?? "";
  if (!tok) throw new ApiError(400, "INVALID_REQUEST", "token fehlt.");
  sim.sso.revoke(tok);
  sendNoContent(ctx);
}

function userinfo(sim: Sim, ctx: Ctx): void {
  const tok = bearer(ctx);
  if (!tok) throw new ApiError(401, "AUTH_REQUIRED", "Anmeldung erforderlich.");
  const userId = sim.sso.userForAccess(tok);
  const user = userId ? sim.world.user(userId) : undefined;
  if (!user)
    throw new ApiError(
      401,
      "OAUTH_TOKEN_INVALID",
      "Das Zugriffstoken ist ungültig oder abgelaufen.",
    );
  sendJSON(ctx, 200, {
    id: user.id,
    email: user.email,
    roles: user.roles,
    permissions: ["gameservers:manage", "billing:read"],
  });
}

export function ssoRouter(sim: Sim): Router {
  const r = new Router();
  r.get(AUTHORIZE_PATH, (ctx) => authorize(sim, ctx));
  r.post(AUTHORIZE_PATH, (ctx) => authorizeSubmit(sim, ctx));
  r.post("/api/v1/auth/sso/token", (ctx) => token(sim, ctx));
  r.post("/api/v1/auth/sso/revoke", (ctx) => revoke(sim, ctx));
  r.get("/api/v1/auth/sso/userinfo", (ctx) => userinfo(sim, ctx));
  r.get("/", (ctx) =>
    sendHTML(
      ctx,
      200,
      ssoErrorPage(
        "Halvenkor SSO (Simulator)",
        "Die Anmeldung startet aus Tavonix heraus.",
      ),
    ),
  );
  return r;
}
