import { strict as assert } from "node:assert";
import { after, before, beforeEach, describe, it } from "node:test";
import type { RunningSim } from "../src/server";
import { api, control, signIn, startTestSim } from "./helpers";

let sim: RunningSim;
let token: string;
before(async () => (sim = await startTestSim()));
after(async () => sim.close());
beforeEach(async () => {
  await control(sim, "POST", "/control/reset", { scenario: "default" });
  token = (await signIn(sim)).access;
});

// The smallest PNG the upload accepts: the signature is all it checks.
const png = Buffer.concat([
  Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
  Buffer.alloc(32),
]);

async function uploadAvatar(): Promise<string> {
  const form = new FormData();
  form.append("avatar", new Blob([png], { type: "image/png" }), "avatar.png");
  const res = await fetch(`${sim.urls.api}/api/v1/account/avatar`, {
    method: "POST",
    headers: { authorization: `Bearer ${token}` },
    body: form,
  });
  assert.equal(res.status, 200);
  return ((await res.json()) as { profile: { avatar_url: string } }).profile
    .avatar_url;
}

const profileUpdate = (avatar_url: string | null) => ({
  username: "lena.hoffmann",
  display_name: "Lena Sturm",
  company_name: null,
  phone: null,
  avatar_url,
  locale: "de-DE",
});

describe("profile update with an uploaded avatar", () => {
  it("accepts the avatar address made absolute on this API and keeps it as its path", async () => {
    const path = await uploadAvatar();
    assert.match(path, /^\/api\/v1\/avatars\/.+\.png$/);
    const res = await api(
      sim,
      token,
      "PATCH",
      "/api/v1/account/profile",
      profileUpdate(`${sim.urls.api}${path}`),
    );
    assert.equal(res.status, 200);
    assert.equal(res.body.profile.avatar_url, path);
    assert.equal(res.body.profile.display_name, "Lena Sturm");
  });

  it("still refuses a plain http address elsewhere", async () => {
    const res = await api(
      sim,
      token,
      "PATCH",
      "/api/v1/account/profile",
      profileUpdate("http://cdn.example/avatar.png"),
    );
    assert.equal(res.status, 400);
    assert.equal(res.body.error.code, "PROFILE_INVALID");
  });
});

describe("account deletion", () => {
  it("is restricted while servers are rented, naming the restriction in its code", async () => {
    const res = await api(sim, token, "DELETE", "/api/v1/account", {
      confirm_email: "lena@demo.halvenkor.de",
    });
    assert.equal(res.status, 409);
    assert.equal(res.body.error.code, "ACCOUNT_DELETION_RESTRICTED");
  });
});
