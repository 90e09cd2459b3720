// The update host: manifests and installer packages per platform.
import { notFound } from "../core/errors";
import { sendBinary, sendJSON, Router } from "../core/http";
import type { Sim } from "../context";
import { buildPackages, type BuiltPackage } from "./packages";

const BASE = "/updates_tavonix/stable";

let cache: { key: string; packages: BuiltPackage[] } | null = null;

function packagesFor(sim: Sim): BuiltPackage[] {
  const c = sim.updates;
  const key = `${c.version}|${c.packageVersion}`;
  if (!cache || cache.key !== key) {
    cache = {
      key,
      packages: buildPackages(
        c.version,
        c.packageVersion,
        Math.floor(Date.parse(c.publishedAt) / 1000),
      ),
    };
  }
  return cache.packages;
}

function find(sim: Sim, platform: string, arch: string): BuiltPackage {
  const p = packagesFor(sim).find((x) => x.platform === platform);
  if (!p || arch !== "amd64" || sim.updates.withheld.includes(platform)) {
    throw notFound(
      "UPDATE_NOT_FOUND",
      "Für diese Plattform gibt es kein Update.",
    );
  }
  return p;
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
    sha256: p.sha256,
    size_bytes: p.data.length,
    published_at: c.publishedAt,
    notes: c.notes,
    download_url: `https://${sim.urls.updatesHost}${BASE}/${platform}/${arch}/${p.filename}`,
    minimum_supported_version: c.minimumSupportedVersion,
  };
  if (c.mandatory) manifest.mandatory = true;
  return manifest;
}

export function updatesRouter(sim: Sim): Router {
  const r = new Router();
  r.get(`${BASE}/:platform/:arch/manifest.json`, (ctx) => {
    sendJSON(ctx, 200, manifestFor(sim, ctx.params.platform, ctx.params.arch), {
      "Cache-Control": "no-cache",
    });
  });
  r.get(`${BASE}/:platform/:arch/:file`, (ctx) => {
    const p = find(sim, ctx.params.platform, ctx.params.arch);
    if (ctx.params.file !== p.filename)
      throw notFound("UPDATE_FILE_NOT_FOUND", "Diese Datei gibt es nicht.");
    sendBinary(
      ctx,
      ctx.params.platform === "linux"
        ? "application/vnd.debian.binary-package"
        : "application/vnd.microsoft.portable-executable",
      p.data,
      {
        "Content-Disposition": `attachment; filename="${p.filename}"`,
      },
    );
  });
  return r;
}
