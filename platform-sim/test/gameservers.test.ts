import { strict as assert } from "node:assert";
import { after, before, beforeEach, describe, it } from "node:test";
import type { RunningSim } from "../src/server";
import { advance, api, control, signIn, startTestSim } from "./helpers";

let sim: RunningSim;
let token: string;
before(async () => (sim = await startTestSim()));
after(async () => sim.close());
beforeEach(async () => {
  await control(sim, "POST", "/control/reset", { scenario: "default" });
  token = (await signIn(sim)).access;
});

async function latestOperation(serverId: string) {
  const ops = (await api(sim, token, "GET", "/api/v1/operations?limit=200"))
    .body.operations as {
    resource_id: string;
    status: string;
    progress: number;
    attempt: number;
    retrying: boolean;
  }[];
  return ops.find((o) => o.resource_id === serverId)!;
}

describe("game-server lifecycle", () => {
  it("starts a stopped server through an operation that progresses over time", async () => {
    const start = await api(
      sim,
      token,
      "POST",
      "/api/v1/gameservers/gs_mc01/start",
    );
    assert.equal(start.status, 202);
    assert.equal(start.body.accepted, true);
    assert.equal(start.body.gameserver.observed_state, "starting");
    assert.equal(start.body.gameserver.desired_state, "running");
    assert.equal((await latestOperation("gs_mc01")).status, "pending");

    await advance(sim, 1);
    assert.equal((await latestOperation("gs_mc01")).status, "running");
    await advance(sim, 2);
    const mid = await latestOperation("gs_mc01");
    assert.ok(
      mid.progress > 5 && mid.progress < 100,
      `progress ${mid.progress}`,
    );
    // A second action while one runs is refused.
    assert.equal(
      (await api(sim, token, "POST", "/api/v1/gameservers/gs_mc01/stop")).body
        .error.code,
      "OPERATION_IN_PROGRESS",
    );

    await advance(sim, 3);
    const done = await latestOperation("gs_mc01");
    assert.equal(done.status, "success");
    assert.equal(done.progress, 100);
    const detail = (await api(sim, token, "GET", "/api/v1/gameservers/gs_mc01"))
      .body.gameserver;
    assert.equal(detail.observed_state, "running");
    assert.equal(detail.online, true);
    assert.ok(detail.runtime_metrics.cpu_percent > 0);
    assert.equal(
      (await api(sim, token, "POST", "/api/v1/gameservers/gs_mc01/start")).body
        .error.code,
      "GAMESERVER_ALREADY_RUNNING",
    );
  });

  it("fails an operation after its retry when the platform breaks", async () => {
    await control(sim, "POST", "/control/gameservers/gs_mc01/fail-next");
    await api(sim, token, "POST", "/api/v1/gameservers/gs_mc01/start");
    await advance(sim, 5);
    const retry = await latestOperation("gs_mc01");
    assert.equal(retry.retrying, true);
    assert.equal(retry.attempt, 2);
    await advance(sim, 10);
    assert.equal((await latestOperation("gs_mc01")).status, "error");
    const detail = (await api(sim, token, "GET", "/api/v1/gameservers/gs_mc01"))
      .body.gameserver;
    assert.equal(detail.observed_state, "error");
  });

  it("refuses what the server's capabilities or state do not allow", async () => {
    const cases: [string, string, unknown, number, string][] = [
      [
        "POST",
        "/api/v1/gameservers/gs_cs01/restart",
        undefined,
        403,
        "LIFECYCLE_CAPABILITY_UNAVAILABLE",
      ],
      [
        "POST",
        "/api/v1/gameservers/gs_valheim01/update",
        undefined,
        409,
        "SERVER_MUST_BE_STOPPED",
      ],
      [
        "POST",
        "/api/v1/gameservers/gs_valheim01/backups",
        undefined,
        409,
        "SERVER_MUST_BE_STOPPED",
      ],
      [
        "GET",
        "/api/v1/gameservers/gs_ark01/backups",
        undefined,
        403,
        "BACKUP_CAPABILITY_UNAVAILABLE",
      ],
      [
        "GET",
        "/api/v1/gameservers/gs_factorio01",
        undefined,
        404,
        "GAMESERVER_NOT_FOUND",
      ],
      [
        "POST",
        "/api/v1/gameservers/gs_mc01/explode",
        undefined,
        404,
        "NOT_FOUND",
      ],
      [
        "GET",
        "/api/v1/gameservers?limit=500",
        undefined,
        400,
        "VALIDATION_FAILED",
      ],
    ];
    for (const [method, path, body, status, code] of cases) {
      const res = await api(sim, token, method, path, body);
      assert.equal(res.status, status, path);
      assert.equal(res.body.error.code, code, path);
    }
  });

  it("checks the settings version and applies changes later", async () => {
    const doc = (
      await api(sim, token, "GET", "/api/v1/gameservers/gs_mc01/settings")
    ).body.settings;
    const stale = await api(
      sim,
      token,
      "PATCH",
      "/api/v1/gameservers/gs_mc01/settings",
      { expected_version: doc.version - 1, settings: { pvp: false } },
    );
    assert.equal(stale.status, 409);
    assert.match(stale.body.error.code, /VERSION|CONFLICT/);
    const world = await api(
      sim,
      token,
      "PATCH",
      "/api/v1/gameservers/gs_mc01/settings",
      { expected_version: doc.version, settings: { level_seed: "42" } },
    );
    assert.equal(world.body.error.code, "WORLD_CHANGE_CONFIRMATION_REQUIRED");
    const invalid = await api(
      sim,
      token,
      "PATCH",
      "/api/v1/gameservers/gs_mc01/settings",
      { expected_version: doc.version, settings: { max_players: 1000 } },
    );
    assert.equal(invalid.body.error.code, "SETTINGS_VALUE_INVALID");
    const ok = await api(
      sim,
      token,
      "PATCH",
      "/api/v1/gameservers/gs_mc01/settings",
      { expected_version: doc.version, settings: { pvp: false } },
    );
    assert.equal(ok.status, 200);
    assert.equal(ok.body.settings.version, doc.version + 1);
    assert.equal(ok.body.settings.apply_status, "pending");
    await advance(sim, 3);
    const applied = (
      await api(sim, token, "GET", "/api/v1/gameservers/gs_mc01/settings")
    ).body.settings;
    assert.equal(applied.apply_status, "applied");
    assert.equal(applied.applied_settings.pvp, false);
  });

  it("lets the control API save settings behind the client's back", async () => {
    const before = (
      await api(sim, token, "GET", "/api/v1/gameservers/gs_mc01/settings")
    ).body.settings;
    await control(sim, "POST", "/control/gameservers/gs_mc01/settings", {
      settings: { max_players: 12 },
    });
    const stale = await api(
      sim,
      token,
      "PATCH",
      "/api/v1/gameservers/gs_mc01/settings",
      { expected_version: before.version, settings: { pvp: false } },
    );
    assert.equal(stale.body.error.code, "SETTINGS_VERSION_CONFLICT");
    const after = (
      await api(sim, token, "GET", "/api/v1/gameservers/gs_mc01/settings")
    ).body.settings;
    assert.equal(after.version, before.version + 1);
    assert.equal(after.settings.max_players, 12);
  });

  it("keeps a file written through the API", async () => {
    const write = {
      // The file's bytes, as Base64.
      content: Buffer.from("motd=Hallo Welt\n", "utf8").toString("base64"),
      idempotency_key: "tavonix-00000000000000000000000000000001",
      path: "notes/../server.properties",
      root: "server",
    };
    assert.equal(
      (
        await api(
          sim,
          token,
          "POST",
          "/api/v1/gameservers/gs_mc01/files/write",
          write,
        )
      ).body.error.code,
      "FILE_PATH_INVALID",
    );
    const ok = await api(
      sim,
      token,
      "POST",
      "/api/v1/gameservers/gs_mc01/files/write",
      { ...write, path: "server.properties" },
    );
    assert.equal(ok.body.ok, true);
    const read = await api(
      sim,
      token,
      "GET",
      "/api/v1/gameservers/gs_mc01/files/read?path=server.properties&root=server",
    );
    assert.deepEqual(
      [read.body.encoding, read.body.content],
      ["utf-8", "motd=Hallo Welt\n"],
    );
    const ro = await api(
      sim,
      token,
      "POST",
      "/api/v1/gameservers/gs_mc01/files/mkdir",
      {
        idempotency_key: "tavonix-00000000000000000000000000000002",
        path: "x",
        root: "logs",
      },
    );
    assert.equal(ro.body.error.code, "FILE_ROOT_READ_ONLY");
  });
});
