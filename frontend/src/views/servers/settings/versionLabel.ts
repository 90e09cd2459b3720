/** A document version as the footer shows it: texts unquoted, no version as a dash. */
export function versionLabel(version: unknown): string {
  if (version === undefined || version === null) return '—';
  return typeof version === 'string' ? version : JSON.stringify(version);
}
