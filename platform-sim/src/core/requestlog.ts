// What the client sent, kept for tests. Authorization and cookie values are
// never stored.

export type ServiceName = "sso" | "api" | "updates" | "web" | "control";

export interface LoggedRequest {
  seq: number;
  at: string;
  service: ServiceName;
  method: string;
  path: string;
  query: Record<string, string | string[]>;
  headers: Record<string, string | string[]>;
  body: unknown;
}

const SECRET_HEADERS = new Set([
  "authorization",
  "cookie",
  "proxy-authorization",
]);
const MAX_ENTRIES = 5000;

export function scrubHeaders(
  raw: Record<string, string | string[] | undefined>,
): Record<string, string | string[]> {
  const out: Record<string, string | string[]> = {};
  for (const [k, v] of Object.entries(raw)) {
    if (v === undefined) continue;
    if (SECRET_HEADERS.has(k.toLowerCase())) {
      const scheme = String(v).split(" ")[0];
      out[k] =
        k.toLowerCase() === "authorization"
          ? `${scheme} [redacted]`
          : "[redacted]";
    } else {
      out[k] = v;
    }
  }
  return out;
}

export function queryObject(
  q: URLSearchParams,
): Record<string, string | string[]> {
  const out: Record<string, string | string[]> = {};
  for (const key of new Set(q.keys())) {
    const all = q.getAll(key);
    out[key] = all.length === 1 ? all[0] : all;
  }
  return out;
}

export function describeBody(contentType: string, raw: Buffer): unknown {
  if (raw.length === 0) return null;
  const ct = contentType.toLowerCase();
  const text = raw.toString("utf8");
  if (ct.includes("json")) {
    try {
      return JSON.parse(text);
    } catch {
      return text;
    }
  }
  if (ct.includes("application/x-www-form-urlencoded")) {
    return Object.fromEntries(new URLSearchParams(text));
  }
  if (ct.startsWith("multipart/")) {
    return { multipart: true, bytes: raw.length };
  }
  return text.length > 65536 ? text.slice(0, 65536) : text;
}

export class RequestLog {
  private entries: LoggedRequest[] = [];
  private seq = 0;

  add(entry: Omit<LoggedRequest, "seq">): LoggedRequest {
    this.seq += 1;
    const full = { seq: this.seq, ...entry };
    this.entries.push(full);
    if (this.entries.length > MAX_ENTRIES) this.entries.shift();
    return full;
  }

  list(filter: {
    service?: string;
    method?: string;
    pathPrefix?: string;
    since?: number;
  }): LoggedRequest[] {
    return this.entries.filter(
      (e) =>
        (!filter.service || e.service === filter.service) &&
        (!filter.method || e.method === filter.method.toUpperCase()) &&
        (!filter.pathPrefix || e.path.startsWith(filter.pathPrefix)) &&
        (filter.since === undefined || e.seq > filter.since),
    );
  }

  clear(): void {
    this.entries = [];
  }

  lastSeq(): number {
    return this.seq;
  }
}
