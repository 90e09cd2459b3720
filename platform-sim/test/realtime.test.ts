import { strict as assert } from "node:assert";
import http from "node:http";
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

interface Stream {
  status: number;
  text: () => string;
  waitFor: (re: RegExp) => Promise<string>;
  ended: Promise<void>;
  close: () => void;
}

function openStream(query = ""): Promise<Stream> {
  return new Promise((resolve, reject) => {
    const req = http.get(
      `${sim.urls.api}/api/v1/realtime/stream${query}`,
      {
        headers: {
          authorization: `Bearer ${token}`,
          accept: "text/event-stream",
        },
      },
      (res) => {
        let buf = "";
        const waiters: (() => void)[] = [];
        const ended = new Promise<void>((r) => res.on("end", r).on("close", r));
        res.setEncoding("utf8");
        res.on("data", (c: string) => {
          buf += c;
          waiters.splice(0).forEach((w) => w());
        });
        resolve({
          status: res.statusCode ?? 0,
          text: () => buf,
          ended,
          close: () => req.destroy(),
          waitFor: (re) =>
            new Promise((ok, fail) => {
              const timer = setTimeout(
                () =>
                  fail(
                    new Error(
                      `timed out waiting for ${re}; got ${JSON.stringify(buf)}`,
                    ),
                  ),
                3000,
              );
              const check = () => {
                const m = re.exec(buf);
                if (m) {
                  clearTimeout(timer);
                  ok(m[0]);
                } else waiters.push(check);
              };
              check();
            }),
        });
      },
    );
    req.on("error", reject);
  });
}

describe("realtime stream", () => {
  it("announces a friend's presence change with id and event type and keeps the line alive", async () => {
    const stream = await openStream();
    assert.equal(stream.status, 200);
    await stream.waitFor(/: keep-alive\n\n/);
    await control(sim, "POST", "/control/presence", {
      user: "usr_tobias",
      status: "online",
      activity: {
        type: "playing",
        game_id: "minecraft",
        game_name: "Minecraft",
        joinable: false,
      },
    });
    const block = await stream.waitFor(
      /id: (\d+)\nevent: presence\ndata: .*\n\n/,
    );
    const seq = Number(/id: (\d+)/.exec(block)![1]);
    stream.close();

    const snap = (await api(sim, token, "GET", "/api/v1/realtime/snapshot"))
      .body.snapshot;
    const tobias = snap.friends.find(
      (f: { user_id: string }) => f.user_id === "usr_tobias",
    );
    assert.equal(tobias.presence.status, "online");
    assert.equal(tobias.presence.activity.game_name, "Minecraft");

    // Reconnecting with "after" skips what was already delivered.
    await control(sim, "POST", "/control/friend-requests", {
      from: "usr_hannah",
      to: "usr_lena",
    });
    const resumed = await openStream(`?after=${seq}`);
    const next = await resumed.waitFor(/id: (\d+)\nevent: friend_request\n/);
    assert.ok(Number(/id: (\d+)/.exec(next)![1]) > seq);
    assert.doesNotMatch(resumed.text(), new RegExp(`id: ${seq}\\n`));
    resumed.close();
  });

  it("signals an answer in a conversation after the friend's delay", async () => {
    const conv = (
      await api(sim, token, "POST", "/api/v1/conversations", {
        user_id: "usr_mara",
      })
    ).body.conversation;
    const stream = await openStream(`?after=1000000`);
    await api(sim, token, "POST", `/api/v1/conversations/${conv.id}/messages`, {
      content: "  Bist du heute dabei?  ",
    });
    await control(sim, "POST", "/control/clock/advance", { seconds: 10 });
    await stream.waitFor(/event: message\n[\s\S]*event: message\n/);
    stream.close();
    const page = (
      await api(
        sim,
        token,
        "GET",
        `/api/v1/conversations/${conv.id}/messages?limit=2`,
      )
    ).body.messages;
    assert.equal(page[0].sender_id, "usr_mara");
    assert.equal(page[1].content, "Bist du heute dabei?");
  });

  it("misbehaves on request", async () => {
    await control(sim, "POST", "/control/faults", {
      service: "api",
      path: "/api/v1/realtime/stream",
      sse: "close",
      times: 1,
    });
    const closed = await openStream();
    await closed.ended;
    assert.doesNotMatch(closed.text(), /^id:/m);
    await control(sim, "POST", "/control/faults", {
      service: "api",
      path: "/api/v1/realtime/stream",
      sse: "bad_id",
      times: 1,
    });
    const bad = await openStream();
    await bad.waitFor(/id: kein-zahlwert\nevent: presence\n/);
    bad.close();
    const bad400 = await api(
      sim,
      token,
      "GET",
      "/api/v1/realtime/stream?after=-1",
    );
    assert.equal(bad400.body.error.code, "REALTIME_AFTER_INVALID");
  });
});
