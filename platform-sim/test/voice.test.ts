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

function join(key: string) {
  return api(
    sim,
    token,
    "POST",
    "/api/v1/chorvane/voice/channels/chn_lager/join",
    {
      device_mode: "primary",
      idempotency_key: key,
      self_muted: false,
      self_deafened: false,
    },
  );
}

describe("voice control", () => {
  it("reports a ready status and the rtc contract by default", async () => {
    const status = await api(sim, token, "GET", "/api/v1/chorvane/status");
    assert.equal(status.body.chorvane.enabled, true);
    assert.equal(status.body.chorvane.ready, true);
    const joined = await join("tavonix-0000000000000000000000000000000a");
    assert.equal(joined.status, 201);
    assert.equal(joined.body.runtime_contract, "chorvane-rtc/1");
    assert.equal(joined.body.media.provider, "livekit");
  });

  it("changes readiness and the contract until the next reset", async () => {
    const { voice } = await control(sim, "POST", "/control/voice", {
      ready: false,
      runtime_contract: "chorvane-rtc/2",
    });
    assert.deepEqual(voice, {
      enabled: true,
      ready: false,
      runtime_contract: "chorvane-rtc/2",
    });
    const status = await api(sim, token, "GET", "/api/v1/chorvane/status");
    assert.equal(status.body.chorvane.ready, false);
    const joined = await join("tavonix-0000000000000000000000000000000b");
    assert.equal(joined.body.runtime_contract, "chorvane-rtc/2");

    await control(sim, "POST", "/control/reset", { scenario: "default" });
    token = (await signIn(sim)).access;
    const again = await api(sim, token, "GET", "/api/v1/chorvane/status");
    assert.equal(again.body.chorvane.ready, true);
  });
});
