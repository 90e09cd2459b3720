// Authorisation codes, token families and browser sessions of the SSO service.
import { createHash } from "node:crypto";
import type { SimClock } from "../core/clock";
import { randomToken } from "../core/ids";

export const CLIENT_ID = "halvenkor-tavonix";
export const SCOPES = ["identity", "offline_access"];

export interface AuthRequest {
  id: string;
  client_id: string;
  redirect_uri: string;
  code_challenge: string;
  state: string;
  scope: string;
  device_name: string;
  createdMs: number;
}

interface CodeRecord {
  userId: string;
  redirect_uri: string;
  code_challenge: string;
  scope: string;
  device_name: string;
  expiresMs: number;
  used: boolean;
  familyId: string | null;
}

interface Family {
  id: string;
  userId: string;
  device_name: string;
  revoked: boolean;
}

interface RefreshRecord {
  familyId: string;
  expiresMs: number;
  used: boolean;
  scope: string;
}

interface AccessRecord {
  userId: string;
  familyId: string;
  expiresMs: number;
}

export interface Approval {
  userId: string | null;
  deny: boolean;
}

export interface TokenPair {
  token_type: string;
  access_token: string;
  expires_in: number;
  refresh_token?: string;
  refresh_expires_in?: number;
  scope: string;
}

export type RefreshOutcome =
  | { ok: true; pair: TokenPair; userId: string }
  | { ok: false; code: "INVALID_GRANT" | "REFRESH_TOKEN_REPLAY" };

export function s256(verifier: string): string {
  return createHash("sha256").update(verifier, "ascii").digest("base64url");
}

export class SsoStore {
  accessSeconds = 900;
  refreshSeconds = 30 * 24 * 3600;
  codeSeconds = 120;
  pending = new Map<string, AuthRequest>();
  browserSessions = new Map<string, string>();
  approvals: Approval[] = [];
  private codes = new Map<string, CodeRecord>();
  private families = new Map<string, Family>();
  private refresh = new Map<string, RefreshRecord>();
  private access = new Map<string, AccessRecord>();

  constructor(private readonly clock: SimClock) {}

  clear(): void {
    this.pending.clear();
    this.browserSessions.clear();
    this.approvals = [];
    this.codes.clear();
    this.families.clear();
    this.refresh.clear();
    this.access.clear();
  }

  issueCode(req: AuthRequest, userId: string): string {
    const code = randomToken(24);
    this.codes.set(code, {
      userId,
      redirect_uri: req.redirect_uri,
      code_challenge: req.code_challenge,
      scope: req.scope,
      device_name: req.device_name,
      expiresMs: this.clock.nowMs() + this.codeSeconds * 1000,
      used: false,
      familyId: null,
    });
    return code;
  }

  /** Exchanges a code; a second use of the same code revokes what the first issued. */
  exchangeCode(
    code: string,
    redirectUri: string,
    verifier: string,
  ):
    | { ok: true; pair: TokenPair; userId: string }
    | { ok: false; message: string } {
    const rec = this.codes.get(code);
    if (!rec)
      return { ok: false, message: "Der Autorisierungscode ist unbekannt." };
    if (rec.used) {
      if (rec.familyId) this.revokeFamily(rec.familyId);
      return {
        ok: false,
        message: "Der Autorisierungscode wurde bereits verwendet.",
      };
    }
    if (rec.expiresMs < this.clock.nowMs()) {
      return { ok: false, message: "Der Autorisierungscode ist abgelaufen." };
    }
    if (rec.redirect_uri !== redirectUri) {
      return {
        ok: false,
        message: "redirect_uri stimmt nicht mit der Anmeldung überein.",
      };
    }
    if (
      !/^[A-Za-z0-9\-._~]{43,128}$/.test(verifier) ||
      s256(verifier) !== rec.code_challenge
    ) {
      return {
        ok: false,
        message: "code_verifier passt nicht zur code_challenge.",
      };
    }
    rec.used = true;
    const family: Family = {
      id: randomToken(12),
      userId: rec.userId,
      device_name: rec.device_name,
      revoked: false,
    };
    this.families.set(family.id, family);
    rec.familyId = family.id;
    return {
      ok: true,
      pair: this.issuePair(family, rec.scope),
      userId: rec.userId,
    };
  }

  refreshTokens(token: string): RefreshOutcome {
    const rec = this.refresh.get(token);
    if (!rec) return { ok: false, code: "INVALID_GRANT" };
    const family = this.families.get(rec.familyId);
    if (!family || family.revoked) return { ok: false, code: "INVALID_GRANT" };
    if (rec.used) {
      // A rotated token came back: someone holds a copy. End the whole family.
      this.revokeFamily(family.id);
      return { ok: false, code: "REFRESH_TOKEN_REPLAY" };
    }
    if (rec.expiresMs < this.clock.nowMs())
      return { ok: false, code: "INVALID_GRANT" };
    rec.used = true;
    return {
      ok: true,
      pair: this.issuePair(family, rec.scope),
      userId: family.userId,
    };
  }

  private issuePair(family: Family, scope: string): TokenPair {
    const now = this.clock.nowMs();
    const access = randomToken(32);
    this.access.set(access, {
      userId: family.userId,
      familyId: family.id,
      expiresMs: now + this.accessSeconds * 1000,
    });
    const pair: TokenPair = {
      token_type: "Bearer",
      access_token: access,
      expires_in: this.accessSeconds,
      scope,
    };
    if (scope.split(" ").includes("offline_access")) {
      const refresh = randomToken(48);
      this.refresh.set(refresh, {
        familyId: family.id,
        expiresMs: now + this.refreshSeconds * 1000,
        used: false,
        scope,
      });
      pair.refresh_token = refresh;
      pair.refresh_expires_in = this.refreshSeconds;
    }
    return pair;
  }

  revokeFamily(familyId: string): void {
    const f = this.families.get(familyId);
    if (f) f.revoked = true;
    for (const [tok, rec] of this.access)
      if (rec.familyId === familyId) this.access.delete(tok);
  }

  /** RFC 7009: unknown tokens are not an error. */
  revoke(token: string): void {
    const r = this.refresh.get(token);
    if (r) {
      this.revokeFamily(r.familyId);
      return;
    }
    const a = this.access.get(token);
    if (a) this.access.delete(token);
  }

  revokeUser(userId: string): void {
    for (const f of this.families.values())
      if (f.userId === userId) this.revokeFamily(f.id);
    for (const [k, v] of this.browserSessions)
      if (v === userId) this.browserSessions.delete(k);
  }

  /** The user behind a usable access token, or undefined. */
  userForAccess(token: string): string | undefined {
    const rec = this.access.get(token);
    if (!rec) return undefined;
    const fam = this.families.get(rec.familyId);
    if (!fam || fam.revoked) return undefined;
    if (rec.expiresMs <= this.clock.nowMs()) return undefined;
    return rec.userId;
  }

  activeFamilies(userId: string): number {
    return [...this.families.values()].filter(
      (f) => f.userId === userId && !f.revoked,
    ).length;
  }
}
