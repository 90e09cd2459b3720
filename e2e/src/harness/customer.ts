import { createHash, randomBytes } from "node:crypto";
import { apiOrigin, control, ssoOrigin } from "./simulator";

// A session of the test's own against the simulator, to read what the
// customer API holds instead of repeating the simulator's seed data here.
const clientId = "halvenkor-tavonix";
const redirectUri = "http://127.0.0.1:9/callback";

function base64url(bytes: Buffer): string {
  return bytes.toString("base64url");
}

export async function accessTokenFor(user: string): Promise<string> {
  await control("POST", "/control/sso/approve-next", { user });
  const verifier = base64url(randomBytes(32));
  const challenge = base64url(createHash("sha256").update(verifier).digest());
  const state = base64url(randomBytes(16));
  const authorize = new URL(`${ssoOrigin}/api/v1/auth/sso/authorize`);
  for (const [key, value] of Object.entries({
    response_type: "code",
    client_id: clientId,
    redirect_uri: redirectUri,
    scope: "identity offline_access",
    code_challenge: challenge,
    code_challenge_method: "S256",
    state,
  }))
    authorize.searchParams.set(key, value);
  const redirect = await fetch(authorize, { redirect: "manual" });
  const location = redirect.headers.get("location");
  const code = location ? new URL(location).searchParams.get("code") : null;
  if (!code)
    throw new Error(
      `the simulator's sign-in gave no code (status ${redirect.status})`,
    );
  const token = await fetch(`${ssoOrigin}/api/v1/auth/sso/token`, {
    method: "POST",
    headers: { "Content-Type": "application/x-www-form-urlencoded" },
    body: new URLSearchParams({
      grant_type: "authorization_code",
      client_id: clientId,
      code,
      redirect_uri: redirectUri,
      code_verifier: verifier,
    }),
  });
  const answer = (await token.json()) as { access_token?: string };
  if (!answer.access_token)
    throw new Error(`the simulator's token exchange failed (${token.status})`);
  return answer.access_token;
}

async function get<T>(token: string, route: string): Promise<T> {
  const response = await fetch(`${apiOrigin}${route}`, {
    headers: { Authorization: `Bearer ${token}`, Accept: "application/json" },
  });
  if (!response.ok) throw new Error(`GET ${route}: ${response.status}`);
  return (await response.json()) as T;
}

export async function serverNames(token: string): Promise<string[]> {
  const answer = await get<{ gameservers: { name: string }[] }>(
    token,
    "/api/v1/gameservers",
  );
  return answer.gameservers.map((server) => server.name);
}
