// Validation and idempotency helpers shared by the customer API areas.
import { ApiError, badRequest } from "../core/errors";
import { sendJSON, type Ctx } from "../core/http";
import type { Account } from "../data/world";

export function str(
  body: Record<string, unknown>,
  key: string,
  opts: { min?: number; max?: number; code?: string } = {},
): string {
  const v = body[key];
  const code = opts.code ?? "VALIDATION_FAILED";
  if (typeof v !== "string")
    throw badRequest(code, `Feld „${key}“ fehlt oder ist kein Text.`);
  const len = [...v].length;
  if (len < (opts.min ?? 0) || len > (opts.max ?? 10_000)) {
    throw badRequest(
      code,
      `Feld „${key}“ muss ${opts.min ?? 0} bis ${opts.max ?? 10_000} Zeichen lang sein.`,
    );
  }
  return v;
}

export function optStr(
  body: Record<string, unknown>,
  key: string,
  max = 200,
): string | null | undefined {
  const v = body[key];
  if (v === undefined) return undefined;
  if (v === null) return null;
  if (typeof v !== "string" || [...v].length > max) {
    throw badRequest(
      "VALIDATION_FAILED",
      `Feld „${key}“ muss Text mit höchstens ${max} Zeichen sein.`,
    );
  }
  return v;
}

export function bool(
  body: Record<string, unknown>,
  key: string,
  fallback?: boolean,
): boolean {
  const v = body[key];
  if (v === undefined && fallback !== undefined) return fallback;
  if (typeof v !== "boolean")
    throw badRequest(
      "VALIDATION_FAILED",
      `Feld „${key}“ muss true oder false sein.`,
    );
  return v;
}

export function int(
  body: Record<string, unknown>,
  key: string,
  min: number,
  max: number,
  code = "VALIDATION_FAILED",
): number {
  const v = body[key];
  if (typeof v !== "number" || !Number.isInteger(v))
    throw badRequest(code, `Feld „${key}“ muss eine ganze Zahl sein.`);
  if (v < min || v > max)
    throw badRequest(
      code,
      `Feld „${key}“ muss zwischen ${min} und ${max} liegen.`,
    );
  return v;
}

export function idempotencyKey(body: Record<string, unknown>): string {
  const key = body.idempotency_key;
  if (key === undefined || key === null || key === "") {
    throw badRequest(
      "IDEMPOTENCY_KEY_REQUIRED",
      "idempotency_key ist für diese Aktion erforderlich.",
    );
  }
  if (typeof key !== "string" || !/^[\x21-\x7e]{8,128}$/.test(key)) {
    throw badRequest(
      "IDEMPOTENCY_KEY_INVALID",
      "idempotency_key muss 8 bis 128 druckbare Zeichen haben.",
    );
  }
  return key;
}

/**
 * Runs a state-changing action once per idempotency key. A repeat with the
 * same key and the same body gets the stored answer; a different body is a
 * conflict. Failed attempts are not stored, so they can be retried.
 */
export function idempotent(
  ctx: Ctx,
  acc: Account,
  scope: string,
  body: Record<string, unknown>,
  run: () => { status: number; body: unknown },
  onReplay?: (stored: unknown) => unknown,
): void {
  const key = idempotencyKey(body);
  const rest = { ...body };
  delete rest.idempotency_key;
  const fingerprint = canonical(rest);
  const slot = `${scope}|${key}`;
  const prior = acc.idempotency.get(slot);
  if (prior) {
    if (prior.fingerprint !== fingerprint) {
      throw new ApiError(
        409,
        "IDEMPOTENCY_KEY_CONFLICT",
        "Dieser idempotency_key wurde bereits für eine andere Anfrage verwendet.",
      );
    }
    sendJSON(ctx, prior.status, onReplay ? onReplay(prior.body) : prior.body, {
      "Idempotent-Replayed": "true",
    });
    return;
  }
  const out = run();
  acc.idempotency.set(slot, {
    fingerprint,
    status: out.status,
    body: out.body,
  });
  sendJSON(ctx, out.status, out.body);
}

export function paged<T>(items: T[], limit: number): T[] {
  return items.slice(0, limit);
}

function canonical(v: unknown): string {
  if (Array.isArray(v)) return `[${v.map(canonical).join(",")}]`;
  if (v && typeof v === "object") {
    const o = v as Record<string, unknown>;
    return `{${Object.keys(o)
      .sort()
      .map((k) => `${JSON.stringify(k)}:${canonical(o[k])}`)
      .join(",")}}`;
  }
  return JSON.stringify(v) ?? "null";
}
