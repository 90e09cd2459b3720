// Shared test helpers: a simulator on free ports, PKCE and sign-in.
import { createHash, randomBytes } from "node:crypto";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startSimulator, type RunningSim } from "../src/server";

export const REDIRECT = "http://127.0.0.1:53123/callback";

export async function startTestSim(): Promise<RunningSim> {
  const dir = mkdtempSync(join(tmpdir(), "sim-test-"));
  return startSimulator({
    ports: { sso: 0, api: 0, updates: 0, control: 0, web: 0 },
    caOut: join(dir, "update-ca.pem"),
    clock: "manual",
    keepAliveMs: 100,
  });
}

export function pkce(): { verifier: string; challenge: string; state: string } {
  const verifier = randomBytes(32).toString("base64url");
  return {
    verifier,
    challenge: createHash("sha256").update(verifier).digest("base64url"),
    state: randomBytes(32).toString("base64url"),
  };
}

export function authorizeUrl(
  sim: RunningSim,
  p: { challenge: string; state: string },
  extra: Record<string, string> = {},
): string {
  const q = new URLSearchParams({
    client_id: "halvenkor-tavonix",
    code_challenge: p.challenge,
    code_challenge_method: "S256",
    redirect_uri: REDIRECT,
    response_type: "code",
    scope: "identity offline_access",
    state: p.state,
    ...extra,
  });
  return `${sim.urls.sso}/api/v1/auth/sso/authorize?${q}`;
}

export async function control(
  sim: RunningSim,
  method: string,
  path: string,
  body?: unknown,
): Promise<any> {
  const res = await fetch(`${sim.urls.control}${path}`, {
    method,
    headers: body === undefined ? {} : { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  if (res.status >= 400)
    throw new Error(`control ${method} ${path}: ${res.status} ${text}`);
  return text ? JSON.parse(text) : null;
}

export async function tokenRequest(
  sim: RunningSim,
  form: Record<string, string>,
): Promise<{ status: number; body: any }> {
  const res = await fetch(`${sim.urls.sso}/api/v1/auth/sso/token`, {
    method: "POST",
    headers: {
      "content-type": "application/x-www-form-urlencoded",
      accept: "application/json",
    },
    body: new URLSearchParams(form).toString(),
  });
  return { status: res.status, body: await res.json() };
}

/** Signs in the way a test's stand-in browser does: approve, then plain GETs. */
export async function signIn(
  sim: RunningSim,
  user = "lena",
): Promise<{ access: string; refresh: string }> {
  await control(sim, "POST", "/control/sso/approve-next", { user });
  const p = pkce();
  const res = await fetch(authorizeUrl(sim, p), { redirect: "manual" });
  const code = new URL(res.headers.get("location")!).searchParams.get("code")!;
  const tok = await tokenRequest(sim, {
    client_id: "halvenkor-tavonix",
    code,
    code_verifier: p.verifier,
    grant_type: "authorization_code",
    redirect_uri: REDIRECT,
  });
  return { access: tok.body.access_token, refresh: tok.body.refresh_token };
}

export async function api(
  sim: RunningSim,
  token: string,
  method: string,
  path: string,
  body?: unknown,
): Promise<{ status: number; body: any; headers: Headers }> {
  const headers: Record<string, string> = { accept: "application/json" };
  if (token) headers.authorization = `Bearer ${token}`;
  if (body !== undefined) headers["content-type"] = "application/json";
  const res = await fetch(`${sim.urls.api}${path}`, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  let parsed: unknown = text;
  try {
    parsed = text ? JSON.parse(text) : null;
  } catch {
    // left as text for the malformed-body cases
  }
  return { status: res.status, body: parsed, headers: res.headers };
}

export async function advance(sim: RunningSim, seconds: number): Promise<void> {
  await control(sim, "POST", "/control/clock/advance", { seconds });
}
