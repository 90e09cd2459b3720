import { strict as assert } from "node:assert";
import { after, before, beforeEach, describe, it } from "node:test";
import type { RunningSim } from "../src/server";
import {
  REDIRECT,
  advance,
  api,
  authorizeUrl,
  control,
  pkce,
  signIn,
  startTestSim,
  tokenRequest,
} from "./helpers";

let sim: RunningSim;
before(async () => (sim = await startTestSim()));
after(async () => sim.close());
beforeEach(async () =>
  control(sim, "POST", "/control/reset", { scenario: "default" }),
);

describe("authorisation endpoint", () => {
  it("rejects requests it must not redirect back to", async () => {
    const p = pkce();
    const cases: Record<string, string>[] = [
      { client_id: "someone-else" },
      { redirect_uri: "http://localhost:53123/callback" },
      { redirect_uri: "http://127.0.0.1:53123/other" },
      { redirect_uri: "https://127.0.0.1:53123/callback" },
    ];
    for (const extra of cases) {
      const res = await fetch(authorizeUrl(sim, p, extra), {
        redirect: "manual",
      });
      assert.equal(res.status, 400, JSON.stringify(extra));
      assert.match(res.headers.get("content-type") ?? "", /text\/html/);
    }
  });

  it("redirects protocol errors back with the state", async () => {
    const p = pkce();
    const cases: [Record<string, string>, string][] = [
      [{ code_challenge_method: "plain" }, "invalid_request"],
      [{ code_challenge: "too-short" }, "invalid_request"],
      [{ response_type: "token" }, "unsupported_response_type"],
      [{ scope: "identity admin" }, "invalid_scope"],
    ];
    for (const [extra, error] of cases) {
      const res = await fetch(authorizeUrl(sim, p, extra), {
        redirect: "manual",
      });
      assert.equal(res.status, 302);
      const loc = new URL(res.headers.get("location")!);
      assert.equal(`${loc.origin}${loc.pathname}`, REDIRECT);
      assert.equal(loc.searchParams.get("error"), error, JSON.stringify(extra));
      assert.equal(loc.searchParams.get("state"), p.state);
    }
  });

  it("signs in through the German form, honours prompt=login and cancel", async () => {
    const p = pkce();
    const page = await fetch(
      authorizeUrl(sim, p, { device_name: "Tavonix · pc · linux/amd64" }),
    );
    const html = await page.text();
    assert.equal(page.status, 200);
    assert.match(html, /lang="de"/);
    assert.match(html, /#050912/);
    assert.match(html, /lena@demo\.halvenkor\.de/);
    const requestId = /name="request_id" value="([^"]+)"/.exec(html)![1];
    const post = (fields: Record<string, string>, cookie?: string) =>
      fetch(`${sim.urls.sso}/api/v1/auth/sso/authorize`, {
        method: "POST",
        redirect: "manual",
        headers: {
          "content-type": "application/x-www-form-urlencoded",
          ...(cookie ? { cookie } : {}),
        },
        body: new URLSearchParams({
          request_id: requestId,
          ...fields,
        }).toString(),
      });
    const wrong = await post({
      action: "login",
      email: "lena@demo.halvenkor.de",
      password: "falsch",
    });
    assert.equal(wrong.status, 401);
    assert.match(await wrong.text(), /Passwort ist falsch/);
    const ok = await post({
      action: "login",
      email: "lena@demo.halvenkor.de",
      password: "demo-passwort",
    });
    assert.equal(ok.status, 302);
    const loc = new URL(ok.headers.get("location")!);
    assert.ok(loc.searchParams.get("code"));
    assert.equal(loc.searchParams.get("state"), p.state);
    const cookie = ok.headers.get("set-cookie")!.split(";")[0];

    // The browser session signs in silently, unless the client asks for the form.
    const silent = await fetch(authorizeUrl(sim, pkce()), {
      redirect: "manual",
      headers: { cookie },
    });
    assert.equal(silent.status, 302);
    const forced = await fetch(authorizeUrl(sim, pkce(), { prompt: "login" }), {
      redirect: "manual",
      headers: { cookie },
    });
    assert.equal(forced.status, 200);
    const cancelId = /name="request_id" value="([^"]+)"/.exec(
      await forced.text(),
    )![1];
    const cancel = await fetch(`${sim.urls.sso}/api/v1/auth/sso/authorize`, {
      method: "POST",
      redirect: "manual",
      headers: { "content-type": "application/x-www-form-urlencoded" },
      body: new URLSearchParams({
        request_id: cancelId,
        action: "cancel",
      }).toString(),
    });
    assert.equal(cancel.status, 302);
    assert.equal(
      new URL(cancel.headers.get("location")!).searchParams.get("error"),
      "access_denied",
    );
  });
});

describe("token endpoint", () => {
  async function codeFor(p: ReturnType<typeof pkce>): Promise<string> {
    await control(sim, "POST", "/control/sso/approve-next", { user: "jonas" });
    const res = await fetch(authorizeUrl(sim, p), { redirect: "manual" });
    return new URL(res.headers.get("location")!).searchParams.get("code")!;
  }

  it("checks the PKCE verifier and accepts a code once", async () => {
    const p = pkce();
    const code = await codeFor(p);
    const form = {
      client_id: "halvenkor-tavonix",
      code,
      code_verifier: pkce().verifier,
      grant_type: "authorization_code",
      redirect_uri: REDIRECT,
    };
    const bad = await tokenRequest(sim, form);
    assert.equal(bad.status, 400);
    assert.equal(bad.body.error.code, "INVALID_GRANT");
    assert.ok(bad.body.error.request_id);
    const good = await tokenRequest(sim, {
      ...form,
      code_verifier: p.verifier,
    });
    assert.equal(good.status, 200);
    assert.equal(good.body.token_type, "Bearer");
    assert.ok(good.body.refresh_token);
    assert.equal(good.body.scope, "identity offline_access");
    const info = await fetch(`${sim.urls.sso}/api/v1/auth/sso/userinfo`, {
      headers: { authorization: `Bearer ${good.body.access_token}` },
    });
    assert.equal(((await info.json()) as { id: string }).id, "usr_jonas");
    const again = await tokenRequest(sim, {
      ...form,
      code_verifier: p.verifier,
    });
    assert.equal(again.body.error.code, "INVALID_GRANT");
    // Reusing a code also ends what it issued.
    assert.equal(
      (await api(sim, good.body.access_token, "GET", "/api/v1/account/profile"))
        .status,
      401,
    );
  });

  it("rotates refresh tokens and treats a replay as theft", async () => {
    const first = await signIn(sim);
    const refresh = (token: string) =>
      tokenRequest(sim, {
        client_id: "halvenkor-tavonix",
        grant_type: "refresh_token",
        refresh_token: token,
      });
    const second = await refresh(first.refresh);
    assert.equal(second.status, 200);
    assert.notEqual(second.body.refresh_token, first.refresh);
    assert.equal(
      (
        await api(
          sim,
          second.body.access_token,
          "GET",
          "/api/v1/account/profile",
        )
      ).status,
      200,
    );

    const replay = await refresh(first.refresh);
    assert.equal(replay.status, 400);
    assert.equal(replay.body.error.code, "REFRESH_TOKEN_REPLAY");
    // The whole family is gone: the newest pair no longer works either.
    const denied = await api(
      sim,
      second.body.access_token,
      "GET",
      "/api/v1/account/profile",
    );
    assert.equal(denied.status, 401);
    assert.equal(denied.body.error.code, "AUTH_REQUIRED");
    assert.equal(
      (await refresh(second.body.refresh_token)).body.error.code,
      "INVALID_GRANT",
    );
  });

  it("answers INVALID_GRANT for unknown, revoked and expired refresh tokens", async () => {
    const refresh = (token: string) =>
      tokenRequest(sim, {
        client_id: "halvenkor-tavonix",
        grant_type: "refresh_token",
        refresh_token: token,
      });
    assert.equal((await refresh("unbekannt")).body.error.code, "INVALID_GRANT");

    const revoked = await signIn(sim);
    const rv = await fetch(`${sim.urls.sso}/api/v1/auth/sso/revoke`, {
      method: "POST",
      headers: { "content-type": "application/x-www-form-urlencoded" },
      body: new URLSearchParams({ token: revoked.refresh }).toString(),
    });
    assert.equal(rv.status, 204);
    assert.equal(
      (await refresh(revoked.refresh)).body.error.code,
      "INVALID_GRANT",
    );

    await control(sim, "POST", "/control/sso/lifetimes", {
      refresh_seconds: 60,
    });
    const expiring = await signIn(sim);
    await advance(sim, 61);
    assert.equal(
      (await refresh(expiring.refresh)).body.error.code,
      "INVALID_GRANT",
    );
    // The access token ran out as well (15 minutes later).
    await advance(sim, 900);
    assert.equal(
      (await api(sim, expiring.access, "GET", "/api/v1/account/profile")).body
        .error.code,
      "AUTH_REQUIRED",
    );
  });
});
