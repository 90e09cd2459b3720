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

const FILES = "/api/v1/gameservers/gs_valheim01/files";
let keys = 0;
const key = () => `test-key-${++keys}-${Date.now()}`;

function write(path: string, content: unknown) {
  return api(sim, token, "POST", `${FILES}/write`, {
    root: "server",
    path,
    content,
    idempotency_key: key(),
  });
}

async function download(path: string): Promise<Buffer> {
  const res = await fetch(
    `${sim.urls.api}${FILES}/download?${new URLSearchParams({ path, root: "server" })}`,
    { headers: { authorization: `Bearer ${token}` } },
  );
  assert.equal(res.status, 200);
  return Buffer.from(await res.arrayBuffer());
}

function read(path: string) {
  return api(
    sim,
    token,
    "GET",
    `${FILES}/read?${new URLSearchParams({ path, root: "server" })}`,
  );
}

describe("game-server files", () => {
  it("stores the bytes of the uploaded Base64 and hands the same bytes back", async () => {
    const bytes = Buffer.from([
      0x00, 0xff, 0x7f, 0x80, 0x0a, 0x0d, 0x00, 0xfe, 0x41, 0xff,
    ]);
    const upload = await write("upload.bin", bytes.toString("base64"));
    assert.equal(upload.status, 200);
    assert.equal(upload.body.result.size_bytes, bytes.length);

    assert.deepEqual(await download("upload.bin"), bytes);
    const shown = await read("upload.bin");
    assert.equal(shown.body.size_bytes, bytes.length);
    assert.equal(shown.body.encoding, "base64");
    assert.deepEqual(Buffer.from(shown.body.content, "base64"), bytes);
    const listed = (await api(sim, token, "GET", `${FILES}?root=server`)).body
      .items as { name: string; size_bytes: number }[];
    assert.equal(
      listed.find((i) => i.name === "upload.bin")?.size_bytes,
      bytes.length,
    );
  });

  it("reads an uploaded text file as its text", async () => {
    const text = "motd=Grüße\nslots=10\n";
    await write("notes.txt", Buffer.from(text, "utf8").toString("base64"));
    const shown = await read("notes.txt");
    assert.equal(shown.body.encoding, "utf-8");
    assert.equal(shown.body.content, text);
    assert.deepEqual(await download("notes.txt"), Buffer.from(text, "utf8"));
  });

  it("accepts empty content and Base64 broken into lines", async () => {
    assert.equal((await write("empty.txt", "")).status, 200);
    assert.equal((await download("empty.txt")).length, 0);
    assert.equal((await write("lines.bin", "AP8A\r\n/w==\n")).status, 200);
    assert.deepEqual(
      await download("lines.bin"),
      Buffer.from([0x00, 0xff, 0x00, 0xff]),
    );
  });

  it("refuses content that is not standard Base64 and stores nothing", async () => {
    for (const content of [
      "AP8",
      "AP8=A",
      "AP-_",
      "AP8 AA==",
      "hallo welt",
      "====",
    ]) {
      const res = await write("bad.bin", content);
      assert.equal(res.status, 400, content);
      assert.equal(res.body.error.code, "FILE_CONTENT_INVALID", content);
      assert.equal(
        res.body.error.message,
        "content muss gültiges Base64 sein.",
      );
    }
    assert.equal((await read("bad.bin")).status, 404);
  });
});

describe("game-server console", () => {
  it("echoes a command into the console lines, then the reply", async () => {
    const sent = await api(
      sim,
      token,
      "POST",
      "/api/v1/gameservers/gs_valheim01/console/commands",
      { command: "  say Hallo  ", idempotency_key: key() },
    );
    assert.equal(sent.status, 202);
    assert.equal(sent.body.operation.type, "console.command");
    await advance(sim, 2);
    const lines = (
      await api(sim, token, "GET", "/api/v1/gameservers/gs_valheim01/console")
    ).body.console.lines as string[];
    const echo = lines.indexOf("> say Hallo");
    assert.ok(echo >= 0, lines.join("\n"));
    assert.equal(lines[echo + 1], "[Server] Hallo");
  });
});
