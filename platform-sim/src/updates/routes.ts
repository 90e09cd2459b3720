// The update host: manifests at three locations and installer packages per
// platform, with the misbehaviour the control API asks for (redirects on the
// same or another host, a wrong digest, short, cut or slow bodies).
import { notFound } from "../core/errors";
import { redirect, sendBinary, sendJSON, Router, type Ctx } from "../core/http";
import type { Sim } from "../context";
import type { ManifestLocation, RedirectTarget } from "./config";
import { buildPackages, type BuiltPackage } from "./packages";

const ROOT = "/updates_tavonix";
const ARCH = "amd64";

let cache: { key: string; packages: BuiltPackage[] } | null = null;

function packagesFor(sim: Sim): BuiltPackage[] {
  const c = sim.updates;
  const key = `${c.version}|${c.packageVersion}|${c.paddingBytes}`;
  if (!cache || cache.key !== key) {
    cache = {
      key,
      packages: buildPackages(
        c.version,
        c.packageVersion,
        Math.floor(Date.parse(c.publishedAt) / 1000),
        c.paddingBytes,
      ),
    };
  }
  return cache.packages;
}

function find(sim: Sim, platform: string, arch: string): BuiltPackage {
  const p = packagesFor(sim).find((x) => x.platform === platform);
  if (!p || arch !== ARCH || sim.updates.withheld.includes(platform)) {
    throw notFound(
      "UPDATE_NOT_FOUND",
      "Für diese Plattform gibt es kein Update.",
    );
  }
  return p;
}

/** The digest with its first hexadecimal digit changed. */
function spoiled(sha256: string): string {
  return (sha256[0] === "0" ? "1" : "0") + sha256.slice(1);
}

export function manifestFor(sim: Sim, platform: string, arch: string) {
  const p = find(sim, platform, arch);
  const c = sim.updates;
  const manifest: Record<string, unknown> = {
    product: "tavonix",
    version: c.version,
    package_version: c.packageVersion,
    platform,
    architecture: arch,
    filename: p.filename,
    sha256: c.wrongSha256 ? spoiled(p.sha256) : p.sha256,
    size_bytes: p.data.length,
    published_at: c.publishedAt,
    notes: c.notes,
    download_url: `https://${sim.urls.updatesHost}${ROOT}/stable/${platform}/${arch}/${p.filename}`,
    minimum_supported_version: c.minimumSupportedVersion,
  };
  if (c.mandatory) manifest.mandatory = true;
  return manifest;
}

/** "host:port" a redirect points to; the foreign host is another name for the same listener. */
function redirectHost(sim: Sim, target: RedirectTarget): string {
  const port = sim.urls.updatesHost.split(":").at(-1);
  return target === "same_host" ? sim.urls.updatesHost : `localhost:${port}`;
}

function sendPackage(sim: Sim, ctx: Ctx, p: BuiltPackage): void {
  const c = sim.updates;
  const headers = {
    "Content-Type":
      p.platform === "linux"
        ? "application/vnd.debian.binary-package"
        : "application/vnd.microsoft.portable-executable",
    "Content-Disposition": `attachment; filename="${p.filename}"`,
    "X-Request-Id": ctx.requestId,
  };
  const res = ctx.res;
  const half = p.data.subarray(0, Math.floor(p.data.length / 2));
  if (c.packageBody === "full" || ctx.method === "HEAD") {
    sendBinary(ctx, headers["Content-Type"], p.data, headers);
    return;
  }
  if (c.packageBody === "truncated") {
    res.writeHead(200, headers);
    res.end(half);
    return;
  }
  res.writeHead(200, { ...headers, "Content-Length": p.data.length });
  if (c.packageBody === "cut") {
    res.write(half, () => res.destroy());
    return;
  }
  // "slow": small pieces at a fixed pace until the body is sent or the
  // client goes away.
  const { slowChunkBytes, slowIntervalMs } = c;
  let sent = 0;
  let timer: NodeJS.Timeout | undefined;
  const next = () => {
    const piece = p.data.subarray(sent, sent + slowChunkBytes);
    sent += piece.length;
    if (sent >= p.data.length) {
      res.end(piece);
      return;
    }
    res.write(piece);
    timer = setTimeout(next, slowIntervalMs);
  };
  res.on("close", () => clearTimeout(timer));
  next();
}

interface Entry {
  kind: "manifest" | "package";
  /** Path pattern below ROOT. */
  rest: string;
  serve: (ctx: Ctx) => void;
}

/**
 * Registers each entry behind redirect hops and directly:
 * ROOT/redirect/<left>/<rest> redirects to the next hop while left > 0 and
 * serves at 0; a direct request redirects first when its kind's redirect is
 * on. The hop routes come first, so "redirect" is never read as a platform.
 */
function register(r: Router, sim: Sim, entries: Entry[]): void {
  const targetOf = (kind: Entry["kind"]) =>
    kind === "manifest"
      ? sim.updates.manifestRedirect
      : sim.updates.packageRedirect;
  const hop = (ctx: Ctx, kind: Entry["kind"], left: number, tail: string) => {
    const host = redirectHost(sim, targetOf(kind) ?? "same_host");
    redirect(ctx, `https://${host}${ROOT}/redirect/${left}/${tail}`, {
      "X-Request-Id": ctx.requestId,
    });
  };
  for (const { kind, rest, serve } of entries) {
    r.get(`${ROOT}/redirect/:left/${rest}`, (ctx) => {
      const left = Number(ctx.params.left);
      if (!Number.isInteger(left) || left < 0)
        throw notFound("NOT_FOUND", "Diese Adresse gibt es nicht.");
      if (left === 0) serve(ctx);
      else hop(ctx, kind, left - 1, ctx.path.split("/").slice(4).join("/"));
    });
  }
  for (const { kind, rest, serve } of entries) {
    r.get(`${ROOT}/${rest}`, (ctx) => {
      if (targetOf(kind) === null) serve(ctx);
      else
        hop(
          ctx,
          kind,
          sim.updates.redirectHops - 1,
          ctx.path.slice(ROOT.length + 1),
        );
    });
  }
}

export function updatesRouter(sim: Sim): Router {
  const r = new Router();
  const manifest =
    (location: ManifestLocation, fixedPlatform?: () => string) =>
    (ctx: Ctx) => {
      if (!sim.updates.locations.includes(location))
        throw notFound("UPDATE_NOT_FOUND", "Hier liegt kein Manifest.");
      const platform = fixedPlatform ? fixedPlatform() : ctx.params.platform;
      const arch = fixedPlatform ? ARCH : ctx.params.arch;
      sendJSON(ctx, 200, manifestFor(sim, platform, arch), {
        "Cache-Control": "no-cache",
      });
    };
  register(r, sim, [
    {
      kind: "manifest",
      rest: "stable/:platform/:arch/manifest.json",
      serve: manifest("stable"),
    },
    {
      kind: "manifest",
      rest: ":platform/:arch/manifest.json",
      serve: manifest("platform"),
    },
    {
      kind: "manifest",
      rest: "manifest.json",
      serve: manifest("root", () => sim.updates.rootPlatform),
    },
    {
      kind: "package",
      rest: "stable/:platform/:arch/:file",
      serve: (ctx) => {
        const p = find(sim, ctx.params.platform, ctx.params.arch);
        if (ctx.params.file !== p.filename)
          throw notFound("UPDATE_FILE_NOT_FOUND", "Diese Datei gibt es nicht.");
        sendPackage(sim, ctx, p);
      },
    },
  ]);
  return r;
}
