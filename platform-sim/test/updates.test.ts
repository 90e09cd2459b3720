import { strict as assert } from "node:assert";
import { createHash, X509Certificate } from "node:crypto";
import { readFileSync } from "node:fs";
import https from "node:https";
import tls from "node:tls";
import { after, before, describe, it } from "node:test";
import type { RunningSim } from "../src/server";
import { startTestSim } from "./helpers";

let sim: RunningSim;
let ca: string;
before(async () => {
  sim = await startTestSim();
  ca = sim.tls.caPem;
});
after(async () => sim.close());

function get(
  host: string,
  path: string,
): Promise<{ status: number; headers: Record<string, unknown>; body: Buffer }> {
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
          res.on("data", (c: Buffer) => chunks.push(c));
          res.on("end", () =>
            resolve({
              status: res.statusCode ?? 0,
              headers: res.headers,
              body: Buffer.concat(chunks),
            }),
          );
        },
      )
      .on("error", reject);
  });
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
