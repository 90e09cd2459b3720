// UpdateSettings and UpdatePassword of ServerService take the document's
// current version as the JSON text of the value as received.
export function versionText(version: unknown): string {
  return JSON.stringify(version === undefined ? null : version);
}
