// What the update host currently publishes.
export interface UpdateConfig {
  version: string;
  packageVersion: string;
  minimumSupportedVersion: string | null;
  mandatory: boolean;
  notes: string;
  publishedAt: string;
  /** Platforms whose manifest answers 404. */
  withheld: string[];
}

export function defaultUpdateConfig(now: Date): UpdateConfig {
  return {
    version: "0.9.5",
    packageVersion: "0.9.5-1",
    minimumSupportedVersion: "0.9.0",
    mandatory: false,
    notes:
      "Neu: Sprachchat mit Push-to-Talk, schnellerer Dateimanager, Fehlerbehebungen bei der Anmeldung.",
    publishedAt: new Date(now.getTime() - 2 * 86400_000)
      .toISOString()
      .replace(/\.\d{3}Z$/, "Z"),
    withheld: [],
  };
}
