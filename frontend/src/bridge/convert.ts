// Conversion of received JSON into record objects; the generated record
// classes call these for their nested members.

type Convert<T> = (value: unknown) => T;

const asIs = <T>(value: unknown) => value as T;

// A record arrives as an object or as JSON text of one; anything else
// converts like an absent record.
export function recordSource(source: unknown): Record<string, unknown> {
  const value: unknown = typeof source === 'string' ? JSON.parse(source) : source;
  return value !== null && typeof value === 'object' && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : {};
}

export function list<T>(value: unknown, convert: Convert<T> = asIs): T[] {
  return Array.isArray(value) ? value.map((item) => convert(item)) : [];
}

export function map<T>(value: unknown, convert: Convert<T> = asIs): Record<string, T> {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return {};
  return Object.fromEntries(Object.entries(value).map(([key, item]) => [key, convert(item)]));
}

export function optionalRecord<T>(value: unknown, convert: Convert<T>): T | null {
  return value === null || value === undefined ? null : convert(value);
}
