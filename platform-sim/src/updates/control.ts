// The control API's view of the update host: what it publishes and how it
// misbehaves. Every member of the body is optional; the rest stays.
import { badRequest } from "../core/errors";
import {
  MANIFEST_LOCATIONS,
  PACKAGE_BODIES,
  REDIRECT_TARGETS,
  type ManifestLocation,
  type PackageBody,
  type RedirectTarget,
  type UpdateConfig,
} from "./config";

const KEYS = new Set([
  "version",
  "package_version",
  "minimum_supported_version",
  "mandatory",
  "notes",
  "withheld",
  "locations",
  "root_platform",
  "manifest_redirect",
  "package_redirect",
  "redirect_hops",
  "wrong_sha256",
  "package_body",
  "slow_chunk_bytes",
  "slow_interval_ms",
  "padding_bytes",
]);

function invalid(message: string): never {
  throw badRequest("UPDATES_INVALID", message);
}

function oneOf<T extends string>(
  key: string,
  value: unknown,
  allowed: readonly T[],
): T {
  if (
    typeof value !== "string" ||
    !(allowed as readonly string[]).includes(value)
  )
    invalid(`${key} muss eines von ${allowed.join(", ")} sein.`);
  return value as T;
}

function redirect(key: string, value: unknown): RedirectTarget | null {
  return value === null ? null : oneOf(key, value, REDIRECT_TARGETS);
}

function count(key: string, value: unknown, min: number, max: number): number {
  if (
    !Number.isInteger(value) ||
    (value as number) < min ||
    (value as number) > max
  )
    invalid(`${key} muss eine ganze Zahl von ${min} bis ${max} sein.`);
  return value as number;
}

function text(key: string, value: unknown): string {
  if (typeof value !== "string") invalid(`${key} muss ein Text sein.`);
  return value;
}

function flag(key: string, value: unknown): boolean {
  if (typeof value !== "boolean") invalid(`${key} muss true oder false sein.`);
  return value;
}

function texts(key: string, value: unknown): string[] {
  if (!Array.isArray(value) || value.some((v) => typeof v !== "string"))
    invalid(`${key} muss eine Liste von Texten sein.`);
  return value as string[];
}

/** Applies a control body to the configuration; nothing changes on an error. */
export function applyUpdateControl(
  current: UpdateConfig,
  body: Record<string, unknown>,
): UpdateConfig {
  for (const k of Object.keys(body))
    if (!KEYS.has(k)) invalid(`Unbekanntes Feld „${k}“.`);
  const c: UpdateConfig = { ...current };
  const has = (k: string) => body[k] !== undefined;
  if (has("version")) {
    c.version = text("version", body.version);
    // As scripts/package names it: Debian orders "~" before the release.
    c.packageVersion = c.version.replace(/-/g, "~");
  }
  if (has("package_version"))
    c.packageVersion = text("package_version", body.package_version);
  if (has("minimum_supported_version"))
    c.minimumSupportedVersion =
      body.minimum_supported_version === null
        ? null
        : text("minimum_supported_version", body.minimum_supported_version);
  if (has("mandatory")) c.mandatory = flag("mandatory", body.mandatory);
  if (has("notes")) c.notes = text("notes", body.notes);
  if (has("withheld")) c.withheld = texts("withheld", body.withheld);
  if (has("locations")) {
    const list = texts("locations", body.locations);
    c.locations = list.map((l) =>
      oneOf<ManifestLocation>("locations", l, MANIFEST_LOCATIONS),
    );
  }
  if (has("root_platform"))
    c.rootPlatform = text("root_platform", body.root_platform);
  if (has("manifest_redirect"))
    c.manifestRedirect = redirect("manifest_redirect", body.manifest_redirect);
  if (has("package_redirect"))
    c.packageRedirect = redirect("package_redirect", body.package_redirect);
  if (has("redirect_hops"))
    c.redirectHops = count("redirect_hops", body.redirect_hops, 1, 10);
  if (has("wrong_sha256"))
    c.wrongSha256 = flag("wrong_sha256", body.wrong_sha256);
  if (has("package_body"))
    c.packageBody = oneOf<PackageBody>(
      "package_body",
      body.package_body,
      PACKAGE_BODIES,
    );
  if (has("slow_chunk_bytes"))
    c.slowChunkBytes = count(
      "slow_chunk_bytes",
      body.slow_chunk_bytes,
      1,
      1 << 20,
    );
  if (has("slow_interval_ms"))
    c.slowIntervalMs = count(
      "slow_interval_ms",
      body.slow_interval_ms,
      1,
      60_000,
    );
  if (has("padding_bytes"))
    c.paddingBytes = count("padding_bytes", body.padding_bytes, 0, 64 << 20);
  return c;
}
