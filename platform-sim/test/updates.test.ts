import { strict as assert } from "node:assert";
import { createHash, X509Certificate } from "node:crypto";
import { readFileSync } from "node:fs";
import https from "node:https";
import tls from "node:tls";
import { after, afterEach, before, describe, it } from "node:test";
import type { RunningSim } from "../src/server";
import { control, startTestSim } from "./helpers";

let sim: RunningSim;
let ca: string;
before(async () => {
  sim = await startTestSim();
  ca = sim.tls.caPem;
});
after(async () => sim.close());

interface Answer {
  status: number;
  headers: Record<string, unknown>;
  body: Buffer;
  /** Whether the body arrived completely (false when the connection broke). */
  complete: boolean;
  /** How many pieces the body came in. */
  pieces: number;
}

function get(host: string, path: string): Promise<Answer> {
  return new Promise((resolve, reject) => {
    https
      .get(
        {
          host,
          port: sim.ports.updates,
          path,
          ca,
          servername: host === "127.0.0.1" ? undefined : host,
        },
        (res) => {
          const chunks: Buffer[] = [];
          const done = (complete: boolean) =>
            resolve({
              status: res.statusCode ?? 0,
              headers: res.headers,
              body: Buffer.concat(chunks),
              complete,
              pieces: chunks.length,
            });
          res.on("data", (c: Buffer) => chunks.push(c));
          res.on("end", () => done(true));
          res.on("error", () => done(false));
          res.on("aborted", () => done(false));
        },
      )
      .on("error", reject);
  });
}

/** Follows redirects on any host; the Location of each hop, then the answer. */
async function follow(path: string): Promise<{ hops: URL[]; answer: Answer }> {
  const hops: URL[] = [];
  let host = "127.0.0.1";
  for (;;) {
    const answer = await get(host, path);
    const location = answer.headers.location;
    if (answer.status !== 302 || typeof location !== "string")
      return { hops, answer };
    const next = new URL(location);
    hops.push(next);
    host = next.hostname;
    path = next.pathname;
  }
}

async function manifest(platform = "linux"): Promise<any> {
  const res = await get(
    "127.0.0.1",
    `/updates_tavonix/stable/${platform}/amd64/manifest.json`,
  );
  assert.equal(res.status, 200);
  return JSON.parse(res.body.toString("utf8"));
}

function newer(a: string, b: string): boolean {
  const parse = (v: string) => {
    const [core, pre] = v.split("-", 2);
    return { nums: core.split(".").map(Number), pre: pre ?? null };
  };
  const x = parse(a);
  const y = parse(b);
  for (let i = 0; i < 3; i++)
    if (x.nums[i] !== y.nums[i]) return x.nums[i] > y.nums[i];
  return x.pre === null && y.pre !== null;
}

/** Members of an ar archive, in order. */
function arMembers(buf: Buffer): { name: string; data: Buffer }[] {
  assert.equal(buf.subarray(0, 8).toString("ascii"), "!<arch>\n");
  const out = [];
  let pos = 8;
  while (pos + 60 <= buf.length) {
    const name = buf
      .subarray(pos, pos + 16)
      .toString("ascii")
      .trim();
    const size = Number(
      buf
        .subarray(pos + 48, pos + 58)
        .toString("ascii")
        .trim(),
    );
    out.push({ name, data: buf.subarray(pos + 60, pos + 60 + size) });
    pos += 60 + size + (size % 2);
  }
  return out;
}

describe("update host", () => {
  it("speaks TLS with a certificate for 127.0.0.1 and localhost from the written CA", async () => {
    assert.equal(readFileSync(sim.caPath!, "utf8"), ca);
    const cert = await new Promise<X509Certificate>((resolve, reject) => {
      const sock = tls.connect(
        { host: "127.0.0.1", port: sim.ports.updates, ca },
        () => {
          resolve(new X509Certificate(sock.getPeerCertificate(true).raw));
          sock.end();
        },
      );
      sock.on("error", reject);
    });
    assert.match(cert.subjectAltName ?? "", /IP Address:127\.0\.0\.1/);
    assert.match(cert.subjectAltName ?? "", /DNS:localhost/);
    assert.ok(cert.checkIssued(new X509Certificate(ca)));
    assert.equal(
      (
        await get(
          "localhost",
          "/updates_tavonix/stable/linux/amd64/manifest.json",
        )
      ).status,
      200,
    );
    // Without the CA the connection is refused.
    await assert.rejects(
      new Promise((resolve, reject) =>
        https
          .get(
            { host: "127.0.0.1", port: sim.ports.updates, path: "/" },
            resolve,
          )
          .on("error", reject),
      ),
    );
  });

  for (const platform of ["linux", "windows"]) {
    it(`publishes a valid ${platform} manifest whose package matches it`, async () => {
      const res = await get(
        "127.0.0.1",
        `/updates_tavonix/stable/${platform}/amd64/manifest.json`,
      );
      assert.equal(res.status, 200);
      const m = JSON.parse(res.body.toString("utf8"));
      assert.equal(m.product, "tavonix");
      assert.equal(m.platform, platform);
      assert.equal(m.architecture, "amd64");
      assert.ok(newer(m.version, "0.9.4-beta.2"), m.version);
      assert.ok(m.package_version.trim());
      assert.match(m.sha256, /^[0-9a-f]{64}$/);
      assert.ok(!Number.isNaN(Date.parse(m.published_at)));
      assert.match(
        m.filename,
        platform === "linux" ? /^[^/\\]+\.deb$/ : /^[^/\\]+\.exe$/,
      );
      const url = new URL(m.download_url);
      assert.equal(url.protocol, "https:");
      assert.equal(url.host, `127.0.0.1:${sim.ports.updates}`);
      assert.ok(url.pathname.startsWith("/updates_tavonix/"));
      assert.equal(url.pathname.split("/").at(-1), m.filename);
      assert.equal(url.search + url.hash, "");

      const pkg = await get("127.0.0.1", url.pathname);
      assert.equal(pkg.status, 200);
      assert.equal(pkg.body.length, m.size_bytes);
      assert.equal(Number(pkg.headers["content-length"]), m.size_bytes);
      assert.equal(
        createHash("sha256").update(pkg.body).digest("hex"),
        m.sha256,
      );
      if (platform === "linux") {
        const members = arMembers(pkg.body);
        assert.deepEqual(
          members.map((x) => x.name),
          ["debian-binary", "control.tar.gz", "data.tar.gz"],
        );
        assert.equal(members[0].data.toString("ascii"), "2.0\n");
      } else {
        assert.equal(pkg.body.subarray(0, 2).toString("ascii"), "MZ");
      }
    });
  }

  it("answers 404 for the other candidate locations", async () => {
    for (const path of [
      "/updates_tavonix/windows/amd64/manifest.json",
      "/updates_tavonix/manifest.json",
      "/updates_tavonix/stable/windows/arm64/manifest.json",
    ]) {
      assert.equal((await get("127.0.0.1", path)).status, 404, path);
    }
  });
});

describe("update host on request of the control API", () => {
  afterEach(() => control(sim, "POST", "/control/reset"));

  it("serves the manifest locations that are switched on", async () => {
    const paths = {
      stable: "/updates_tavonix/stable/linux/amd64/manifest.json",
      platform: "/updates_tavonix/linux/amd64/manifest.json",
      root: "/updates_tavonix/manifest.json",
    };
    for (const on of ["platform", "root"] as const) {
      await control(sim, "POST", "/control/updates", { locations: [on] });
      for (const [where, path] of Object.entries(paths)) {
        const res = await get("127.0.0.1", path);
        assert.equal(res.status, where === on ? 200 : 404, `${on}: ${path}`);
        if (where === on)
          assert.equal(JSON.parse(res.body.toString("utf8")).platform, "linux");
      }
    }
    await control(sim, "POST", "/control/updates", {
      locations: ["root"],
      root_platform: "windows",
    });
    const root = await get("127.0.0.1", paths.root);
    assert.equal(JSON.parse(root.body.toString("utf8")).platform, "windows");
  });

  it("redirects manifests and packages on the same host, hop by hop", async () => {
    await control(sim, "POST", "/control/updates", {
      manifest_redirect: "same_host",
      package_redirect: "same_host",
      redirect_hops: 3,
    });
    const m = await follow("/updates_tavonix/stable/linux/amd64/manifest.json");
    assert.equal(m.hops.length, 3);
    for (const hop of m.hops) assert.equal(hop.host, sim.urls.updatesHost);
    assert.equal(m.answer.status, 200);
    const parsed = JSON.parse(m.answer.body.toString("utf8"));
    const pkg = await follow(new URL(parsed.download_url).pathname);
    assert.equal(pkg.hops.length, 3);
    assert.equal(pkg.answer.body.length, parsed.size_bytes);
    assert.equal(
      createHash("sha256").update(pkg.answer.body).digest("hex"),
      parsed.sha256,
    );
  });

  it("redirects a package to another host name", async () => {
    const m = await manifest();
    await control(sim, "POST", "/control/updates", {
      package_redirect: "foreign_host",
    });
    const pkg = await follow(new URL(m.download_url).pathname);
    assert.deepEqual(
      pkg.hops.map((h) => h.host),
      [`localhost:${sim.ports.updates}`],
    );
    assert.equal(pkg.answer.body.length, m.size_bytes);
  });

  it("names a wrong digest on request", async () => {
    const right = await manifest();
    await control(sim, "POST", "/control/updates", { wrong_sha256: true });
    const wrong = await manifest();
    assert.match(wrong.sha256, /^[0-9a-f]{64}$/);
    assert.notEqual(wrong.sha256, right.sha256);
    assert.equal(wrong.size_bytes, right.size_bytes);
  });

  it("sends truncated, cut and slow bodies", async () => {
    const m = await manifest();
    const path = new URL(m.download_url).pathname;
    const half = Math.floor(m.size_bytes / 2);

    await control(sim, "POST", "/control/updates", {
      package_body: "truncated",
    });
    const truncated = await get("127.0.0.1", path);
    assert.equal(truncated.headers["content-length"], undefined);
    assert.ok(truncated.complete);
    assert.equal(truncated.body.length, half);

    await control(sim, "POST", "/control/updates", { package_body: "cut" });
    const cut = await get("127.0.0.1", path);
    assert.equal(Number(cut.headers["content-length"]), m.size_bytes);
    assert.ok(!cut.complete);
    assert.ok(cut.body.length < m.size_bytes);

    await control(sim, "POST", "/control/updates", {
      package_body: "slow",
      slow_chunk_bytes: 200,
      slow_interval_ms: 5,
    });
    const slow = await get("127.0.0.1", path);
    assert.ok(slow.complete);
    assert.ok(slow.pieces >= Math.ceil(m.size_bytes / 200), `${slow.pieces}`);
    assert.equal(
      createHash("sha256").update(slow.body).digest("hex"),
      m.sha256,
    );
  });

  it("grows the package by the padding and keeps it a Debian archive", async () => {
    const small = await manifest();
    await control(sim, "POST", "/control/updates", {
      padding_bytes: 1 << 20,
    });
    const big = await manifest();
    assert.ok(
      big.size_bytes > small.size_bytes + (1 << 20) - 1,
      big.size_bytes,
    );
    const pkg = await get("127.0.0.1", new URL(big.download_url).pathname);
    assert.equal(pkg.body.length, big.size_bytes);
    assert.deepEqual(
      arMembers(pkg.body).map((x) => x.name),
      ["debian-binary", "control.tar.gz", "data.tar.gz"],
    );
  });

  it("offers newer and equal versions and reports its configuration", async () => {
    await control(sim, "POST", "/control/updates", { version: "0.9.4-beta.2" });
    assert.equal((await manifest()).version, "0.9.4-beta.2");
    const state = await control(sim, "GET", "/control/updates");
    assert.equal(state.updates.version, "0.9.4-beta.2");
    assert.equal(state.updates.packageVersion, "0.9.4~beta.2");
  });

  it("refuses unknown members and values", async () => {
    for (const body of [
      { package_body: "sideways" },
      { manifest_redirect: "elsewhere" },
      { locations: ["stable", "attic"] },
      { redirect_hops: 0 },
      { colour: "blue" },
    ]) {
      await assert.rejects(
        control(sim, "POST", "/control/updates", body),
        /UPDATES_INVALID/,
        JSON.stringify(body),
      );
    }
  });
});
