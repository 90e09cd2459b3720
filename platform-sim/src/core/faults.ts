// Injected misbehaviour per route, for tests of the client's error paths.
import type { ServiceName } from "./requestlog";
import { hexId } from "./ids";

export type SseFault =
  | "close" // headers, then the connection ends without an event
  | "stall" // headers, then silence (no keep-alive either)
  | "garbage" // lines that form no event, then the end
  | "long_line" // one line longer than a client's 256 KiB limit
  | "bad_id" // an event whose id is not a number
  | "http_error"; // plain error status instead of a stream

export interface FaultSpec {
  service?: ServiceName;
  method?: string;
  /** Exact path, or a pattern where "*" matches any run of characters. */
  path: string;
  times?: number;
  delay_ms?: number;
  status?: number;
  code?: string;
  message?: string;
  /** Raw answer body; an object is sent as JSON. */
  body?: unknown;
  content_type?: string;
  drop?: boolean;
  malformed?: boolean;
  sse?: SseFault;
}

export interface Fault extends FaultSpec {
  id: string;
  hits: number;
}

function matches(pattern: string, path: string): boolean {
  if (!pattern.includes("*")) return pattern === path;
  const re = new RegExp(
    "^" +
      pattern
        .split("*")
        .map((p) => p.replace(/[.+?^${}()|[\]\\]/g, "\\$&"))
        .join(".*") +
      "$",
  );
  return re.test(path);
}

export class FaultTable {
  private faults: Fault[] = [];

  add(spec: FaultSpec): Fault {
    const fault: Fault = { ...spec, id: hexId("fault", 4), hits: 0 };
    this.faults.push(fault);
    return fault;
  }

  remove(id: string): boolean {
    const before = this.faults.length;
    this.faults = this.faults.filter((f) => f.id !== id);
    return this.faults.length !== before;
  }

  clear(): void {
    this.faults = [];
  }

  list(): Fault[] {
    return this.faults;
  }

  /** Finds and consumes the first fault that applies to this request. */
  take(service: ServiceName, method: string, path: string): Fault | undefined {
    const fault = this.faults.find(
      (f) =>
        (!f.service || f.service === service) &&
        (!f.method || f.method.toUpperCase() === method) &&
        matches(f.path, path),
    );
    if (!fault) return undefined;
    fault.hits += 1;
    if (fault.times !== undefined) {
      fault.times -= 1;
      if (fault.times <= 0) this.remove(fault.id);
    }
    return fault;
  }
}
