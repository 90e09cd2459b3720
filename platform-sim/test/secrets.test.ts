import { strict as assert } from "node:assert";
import { after, before, describe, it } from "node:test";
import type { RunningSim } from "../src/server";
import {
  REDIRECT,
  api,
  authorizeUrl,
  control,
  pkce,
  startTestSim,
  tokenRequest,
} from "./helpers";

let sim: RunningSim;
before(async () => (sim = await startTestSim()));
after(async () => sim.close());

describe("issued secrets", () => {
  it("lists codes, verifiers, tokens, passwords and SFTP credentials, also after a reset", async () => {
    await control(sim, "POST", "/control/sso/approve-next", { user: "lena" });
    const p = pkce();
    const redirect = await fetch(authorizeUrl(sim, p), { redirect: "manual" });
    const code = new URL(redirect.headers.get("location")!).searchParams.get(
      "code",
    )!;
    const tokens = await tokenRequest(sim, {
      client_id: "halvenkor-tavonix",
      code,
      code_verifier: p.verifier,
      grant_type: "authorization_code",
      redirect_uri: REDIRECT,
    });
    const access: string = tokens.body.access_token;
    const sftp = "/api/v1/gameservers/gs_valheim01/sftp";
    assert.equal(
      (await api(sim, access, "POST", `${sftp}/managed`)).status,
      200,
    );
    const sftpPassword = await api(sim, access, "GET", `${sftp}/password`);
    await control(sim, "POST", "/control/reset", { scenario: "empty" });

    const body = (await control(sim, "GET", "/control/secrets")) as {
      secrets: { kind: string; value: string }[];
    };
    const kinds = new Map(body.secrets.map((s) => [s.value, s.kind]));
    assert.equal(kinds.get(code), "authorization_code");
    assert.equal(kinds.get(p.verifier), "code_verifier");
    assert.equal(kinds.get(access), "access_token");
    assert.equal(kinds.get(tokens.body.refresh_token), "refresh_token");
    assert.equal(
      kinds.get(sftpPassword.body.credential.value),
      "sftp_password",
    );
    assert.ok([...kinds.values()].includes("sftp_private_key"));
    assert.equal(kinds.get("demo-passwort"), "account_password");
  });
});
