// Minimal routing and answer helpers shared by every listener of the simulator.
import type { IncomingMessage, ServerResponse } from "node:http";
import { randomBytes } from "node:crypto";
import { ApiError, badRequest, envelope } from "./errors";
import type { Fault, FaultTable } from "./faults";
import type { SimClock } from "./clock";
import {
  describeBody,
  queryObject,
  scrubHeaders,
  type RequestLog,
  type ServiceName,
} from "./requestlog";

export interface Ctx {
  req: IncomingMessage;
  res: ServerResponse;
  service: ServiceName;
  method: string;
  path: string;
  query: URLSearchParams;
  params: Record<string, string>;
  rawBody: Buffer;
  requestId: string;
  /** An injected fault that the handler itself must act on (SSE faults). */
  fault?: Fault;
}

export type Handler = (ctx: Ctx) => void | Promise<void>;

interface Route {
  method: string;
  parts: string[];
  handler: Handler;
}

const MAX_BODY = 12 * 1024 * 1024;

export class Router {
  private routes: Route[] = [];

  on(method: string, pattern: string, handler: Handler): this {
    this.routes.push({ method, parts: pattern.split("/"), handler });
    return this;
  }
  get(p: string, h: Handler): this {
    return this.on("GET", p, h);
  }
  post(p: string, h: Handler): this {
    return this.on("POST", p, h);
  }
  put(p: string, h: Handler): this {
    return this.on("PUT", p, h);
  }
  patch(p: string, h: Handler): this {
    return this.on("PATCH", p, h);
  }
  delete(p: string, h: Handler): this {
    return this.on("DELETE", p, h);
  }

  resolve(
    method: string,
    rawPath: string,
  ):
    | { handler: Handler; params: Record<string, string> }
    | "method"
    | undefined {
    const segs = rawPath.split("/");
    let pathMatched = false;
    for (const r of this.routes) {
      if (r.parts.length !== segs.length) continue;
      const params: Record<string, string> = {};
      let ok = true;
      for (let i = 0; i < segs.length && ok; i++) {
        const p = r.parts[i];
        if (p.startsWith(":")) {
          let v: string;
          try {
            v = decodeURIComponent(segs[i]);
          } catch {
            ok = false;
            break;
          }
          if (v === "") ok = false;
          params[p.slice(1)] = v;
        } else if (p !== segs[i]) {
          ok = false;
        }
      }
      if (!ok) continue;
      pathMatched = true;
      if (r.method === method || (method === "HEAD" && r.method === "GET")) {
        return { handler: r.handler, params };
      }
    }
    return pathMatched ? "method" : undefined;
  }
}

export function newRequestId(): string {
  return `req_${randomBytes(8).toString("hex")}`;
}

export function sendJSON(
  ctx: Ctx,
  status: number,
  body: unknown,
  headers: Record<string, string> = {},
): void {
  const text = JSON.stringify(body);
  ctx.res.writeHead(status, {
    "Content-Type": "application/json; charset=utf-8",
    "Content-Length": Buffer.byteLength(text),
    "Cache-Control": "no-store",
    "X-Request-Id": ctx.requestId,
    ...headers,
  });
  ctx.res.end(ctx.method === "HEAD" ? undefined : text);
}

export function sendNoContent(ctx: Ctx): void {
  ctx.res.writeHead(204, {
    "X-Request-Id": ctx.requestId,
    "Cache-Control": "no-store",
  });
  ctx.res.end();
}

export function sendError(
  ctx: Ctx,
  status: number,
  code: string,
  message: string,
): void {
  sendJSON(ctx, status, envelope(code, message, ctx.requestId));
}

export function sendHTML(
  ctx: Ctx,
  status: number,
  html: string,
  headers: Record<string, string> = {},
): void {
  ctx.res.writeHead(status, {
    "Content-Type": "text/html; charset=utf-8",
    "Content-Length": Buffer.byteLength(html),
    "Cache-Control": "no-store",
    ...headers,
  });
  ctx.res.end(ctx.method === "HEAD" ? undefined : html);
}

export function sendBinary(
  ctx: Ctx,
  contentType: string,
  data: Buffer,
  headers: Record<string, string> = {},
): void {
  ctx.res.writeHead(200, {
    "Content-Type": contentType,
    "Content-Length": data.length,
    "X-Request-Id": ctx.requestId,
    ...headers,
  });
  ctx.res.end(ctx.method === "HEAD" ? undefined : data);
}

export function redirect(
  ctx: Ctx,
  location: string,
  headers: Record<string, string> = {},
): void {
  ctx.res.writeHead(302, {
    Location: location,
    "Cache-Control": "no-store",
    ...headers,
  });
  ctx.res.end();
}

/** The JSON request body as an object; anything else is a 400. */
export function jsonBody(
  ctx: Ctx,
  { optional = false } = {},
): Record<string, unknown> {
  if (ctx.rawBody.length === 0) {
    if (optional) return {};
    throw badRequest("BODY_REQUIRED", "Der Anfrage fehlt ein JSON-Körper.");
  }
  const ct = String(ctx.req.headers["content-type"] ?? "").toLowerCase();
  if (!ct.includes("application/json")) {
    throw new ApiError(
      415,
      "UNSUPPORTED_MEDIA_TYPE",
      "Erwartet wird application/json.",
    );
  }
  let parsed: unknown;
  try {
    parsed = JSON.parse(ctx.rawBody.toString("utf8"));
  } catch {
    throw badRequest(
      "INVALID_JSON",
      "Der Anfragekörper ist kein gültiges JSON.",
    );
  }
  if (parsed === null || typeof parsed !== "object" || Array.isArray(parsed)) {
    throw badRequest(
      "INVALID_JSON",
      "Der Anfragekörper muss ein JSON-Objekt sein.",
    );
  }
  return parsed as Record<string, unknown>;
}

export function formBody(ctx: Ctx): URLSearchParams {
  const ct = String(ctx.req.headers["content-type"] ?? "").toLowerCase();
  if (!ct.startsWith("application/x-www-form-urlencoded")) {
    throw badRequest(
      "INVALID_REQUEST",
      "Erwartet wird application/x-www-form-urlencoded.",
    );
  }
  return new URLSearchParams(ctx.rawBody.toString("utf8"));
}

export interface ListenerEnv {
  clock: SimClock;
  log: RequestLog;
  faults: FaultTable;
  /** Called for every answered request that is not a fault (for the console). */
  onError?: (err: unknown) => void;
}

function delay(ms: number): Promise<void> {
  return new Promise((r) => setTimeout(r, ms));
}

/** Request handler for one listener: body, log, faults, routing, envelopes. */
export function makeRequestHandler(
  service: ServiceName,
  router: Router,
  env: ListenerEnv,
  notFoundHandler?: Handler,
): (req: IncomingMessage, res: ServerResponse) => void {
  return (req, res) => {
    const chunks: Buffer[] = [];
    let size = 0;
    let tooLarge = false;
    req.on("data", (c: Buffer) => {
      size += c.length;
      if (size > MAX_BODY) tooLarge = true;
      else chunks.push(c);
    });
    req.on("error", () => undefined);
    req.on("end", () => {
      void handle(Buffer.concat(chunks));
    });

    async function handle(rawBody: Buffer): Promise<void> {
      const url = new URL(req.url ?? "/", "http://sim.invalid");
      const method = (req.method ?? "GET").toUpperCase();
      const ctx: Ctx = {
        req,
        res,
        service,
        method,
        path: url.pathname,
        query: url.searchParams,
        params: {},
        rawBody,
        requestId: newRequestId(),
      };
      if (service !== "control") {
        env.log.add({
          at: env.clock.iso(),
          service,
          method,
          path: url.pathname,
          query: queryObject(url.searchParams),
          headers: scrubHeaders(req.headers),
          body: describeBody(
            String(req.headers["content-type"] ?? ""),
            rawBody,
          ),
        });
      }
      try {
        if (tooLarge)
          throw new ApiError(
            413,
            "PAYLOAD_TOO_LARGE",
            "Die Anfrage ist zu groß.",
          );
        if (service !== "control") {
          const fault = env.faults.take(service, method, url.pathname);
          if (fault) {
            if (fault.delay_ms) await delay(fault.delay_ms);
            if (fault.drop) {
              req.socket.destroy();
              return;
            }
            if (fault.malformed) {
              const body =
                '{"error": {"code": "MALFORMED", "message": "abgeschnitt';
              res.writeHead(fault.status ?? 200, {
                "Content-Type": fault.content_type ?? "application/json",
                "Content-Length": Buffer.byteLength(body),
              });
              res.end(body);
              return;
            }
            if (fault.sse) {
              ctx.fault = fault;
            } else if (fault.status !== undefined) {
              sendFaultAnswer(ctx, fault);
              return;
            }
          }
        }
        env.clock.runDue();
        const found = router.resolve(method, url.pathname);
        if (found === undefined) {
          if (notFoundHandler) return await notFoundHandler(ctx);
          throw new ApiError(404, "NOT_FOUND", "Diese Adresse gibt es nicht.");
        }
        if (found === "method") {
          throw new ApiError(
            405,
            "METHOD_NOT_ALLOWED",
            `Methode ${method} ist hier nicht erlaubt.`,
          );
        }
        ctx.params = found.params;
        await found.handler(ctx);
      } catch (err) {
        if (res.headersSent) {
          res.destroy();
          return;
        }
        if (err instanceof ApiError) {
          sendError(ctx, err.status, err.code, err.message);
        } else {
          env.onError?.(err);
          sendError(
            ctx,
            500,
            "INTERNAL_ERROR",
            "Interner Fehler des Simulators.",
          );
        }
      }
    }
  };
}

function sendFaultAnswer(ctx: Ctx, fault: Fault): void {
  const status = fault.status ?? 500;
  if (fault.body !== undefined) {
    const isText = typeof fault.body === "string";
    const text = isText ? (fault.body as string) : JSON.stringify(fault.body);
    ctx.res.writeHead(status, {
      "Content-Type":
        fault.content_type ??
        (isText ? "text/plain; charset=utf-8" : "application/json"),
      "Content-Length": Buffer.byteLength(text),
    });
    ctx.res.end(text);
    return;
  }
  sendError(
    ctx,
    status,
    fault.code ?? "INJECTED_FAULT",
    fault.message ?? "Vom Test eingespeister Fehler.",
  );
}

export function clampInt(
  ctx: Ctx,
  name: string,
  min: number,
  max: number,
  fallback: number,
): number {
  const raw = ctx.query.get(name);
  if (raw === null || raw === "") return fallback;
  if (!/^-?\d+$/.test(raw)) {
    throw badRequest(
      "VALIDATION_FAILED",
      `Parameter ${name} muss eine ganze Zahl sein.`,
    );
  }
  const n = Number(raw);
  if (n < min || n > max) {
    throw badRequest(
      "VALIDATION_FAILED",
      `Parameter ${name} muss zwischen ${min} und ${max} liegen.`,
    );
  }
  return n;
}
