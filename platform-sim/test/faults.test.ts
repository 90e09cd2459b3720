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

describe("fault injection", () => {
  it("answers with the injected status and envelope, as often as asked", async () => {
    await control(sim, "POST", "/control/faults", {
      service: "api",
      method: "GET",
      path: "/api/v1/gameservers/*",
      status: 503,
      code: "UPSTREAM_DOWN",
      message: "Knoten weg",
      times: 1,
    });
    const failed = await api(sim, token, "GET", "/api/v1/gameservers/gs_mc01");
    assert.equal(failed.status, 503);
    assert.equal(failed.body.error.code, "UPSTREAM_DOWN");
    assert.equal(failed.body.error.message, "Knoten weg");
    assert.ok(failed.body.error.request_id);
    assert.equal(
      (await api(sim, token, "GET", "/api/v1/gameservers/gs_mc01")).status,
      200,
    );
  });

  it("drops connections, sends malformed or raw bodies and delays", async () => {
    const cases: {
      fault: Record<string, unknown>;
      check: (r: () => Promise<{ status: number; body: any }>) => Promise<void>;
    }[] = [
      {
        fault: { drop: true },
        check: async (r) => void (await assert.rejects(r())),
      },
      {
        fault: { malformed: true },
        check: async (r) => {
          const res = await r();
          assert.equal(res.status, 200);
          assert.equal(typeof res.body, "string");
          assert.throws(() => JSON.parse(res.body));
        },
      },
      {
        fault: {
          status: 502,
          body: "<html>Bad Gateway</html>",
          content_type: "text/html",
        },
        check: async (r) => {
          const res = await r();
          assert.deepEqual(
            [res.status, res.body],
            [502, "<html>Bad Gateway</html>"],
          );
        },
      },
      {
        fault: { delay_ms: 300 },
        check: async (r) => {
          const t0 = Date.now();
          assert.equal((await r()).status, 200);
          assert.ok(Date.now() - t0 >= 280);
        },
      },
    ];
    for (const c of cases) {
      const { fault } = await control(sim, "POST", "/control/faults", {
        service: "api",
        path: "/api/v1/account/profile",
        times: 1,
        ...c.fault,
      });
      await c.check(() => api(sim, token, "GET", "/api/v1/account/profile"));
      assert.equal(
        (await control(sim, "GET", "/control/faults")).faults.some(
          (f: { id: string }) => f.id === fault.id,
        ),
        false,
      );
    }
  });

  it("applies to the SSO service as well", async () => {
    await control(sim, "POST", "/control/faults", {
      service: "sso",
      path: "/api/v1/auth/sso/token",
      status: 503,
      times: 1,
    });
    const res = await fetch(`${sim.urls.sso}/api/v1/auth/sso/token`, {
      method: "POST",
      headers: { "content-type": "application/x-www-form-urlencoded" },
      body: "grant_type=refresh_token",
    });
    assert.equal(res.status, 503);
  });

  it("logs what the client sent without Authorization values", async () => {
    await control(sim, "DELETE", "/control/requests");
    await api(sim, token, "PATCH", "/api/v1/presence/me", { status: "online" });
    const { requests } = await control(
      sim,
      "GET",
      "/control/requests?service=api&path_prefix=/api/v1/presence",
    );
    assert.equal(requests.length, 1);
    const r = requests[0];
    assert.equal(r.method, "PATCH");
    assert.deepEqual(r.body, { status: "online" });
    assert.equal(r.headers.authorization, "Bearer [redacted]");
    assert.ok(!JSON.stringify(requests).includes(token));
  });
});
