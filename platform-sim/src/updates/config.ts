// What the update host currently publishes, and how it misbehaves on request.

/** Where a manifest can be found, in the order the client asks. */
export const MANIFEST_LOCATIONS = ["stable", "platform", "root"] as const;
export type ManifestLocation = (typeof MANIFEST_LOCATIONS)[number];

/** Where a redirect points: the update host itself or another host name. */
export const REDIRECT_TARGETS = ["same_host", "foreign_host"] as const;
export type RedirectTarget = (typeof REDIRECT_TARGETS)[number];

/**
 * How the package body is sent: "full"; "truncated" ends cleanly after half
 * of it without a declared length; "cut" declares the full length and drops
 * the connection after half; "slow" trickles it in small pieces.
 */
export const PACKAGE_BODIES = ["full", "truncated", "cut", "slow"] as const;
export type PackageBody = (typeof PACKAGE_BODIES)[number];

export interface UpdateConfig {
  version: string;
  packageVersion: string;
  minimumSupportedVersion: string | null;
  mandatory: boolean;
  notes: string;
  publishedAt: string;
  /** Platforms whose manifest answers 404. */
  withheld: string[];
  /** The manifest locations that exist; the others answer 404. */
  locations: ManifestLocation[];
  /** Platform of the manifest at the root location. */
  rootPlatform: string;
  /** Redirect of every manifest or package request, if any. */
  manifestRedirect: RedirectTarget | null;
  packageRedirect: RedirectTarget | null;
  /** Number of redirects in a row (same host: each to the next hop). */
  redirectHops: number;
  /** The manifest names a digest that does not match the package. */
  wrongSha256: boolean;
  packageBody: PackageBody;
  /** Pace of a "slow" body. */
  slowChunkBytes: number;
  slowIntervalMs: number;
  /** Extra incompressible bytes inside the package, for a longer download. */
  paddingBytes: number;
}

export function defaultUpdateConfig(now: Date): UpdateConfig {
  return {
    version: "0.9.5",
    packageVersion: "0.9.5",
    minimumSupportedVersion: "0.9.0",
    mandatory: false,
    notes:
      "Neu: Sprachchat mit Push-to-Talk, schnellerer Dateimanager, Fehlerbehebungen bei der Anmeldung.",
    publishedAt: new Date(now.getTime() - 2 * 86400_000)
      .toISOString()
      .replace(/\.\d{3}Z$/, "Z"),
    withheld: [],
    locations: ["stable"],
    rootPlatform: "linux",
    manifestRedirect: null,
    packageRedirect: null,
    redirectHops: 1,
    wrongSha256: false,
    packageBody: "full",
    slowChunkBytes: 256,
    slowIntervalMs: 200,
    paddingBytes: 0,
  };
}
