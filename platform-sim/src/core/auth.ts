// Bearer-token check of the customer API.
import { ApiError } from "./errors";
import type { Ctx } from "./http";
import type { Sim } from "../context";
import type { User } from "../data/world";

export function bearer(ctx: Ctx): string | undefined {
  const h = ctx.req.headers.authorization;
  if (!h) return undefined;
  const m = /^Bearer\s+(\S+)\s*$/i.exec(h);
  return m ? m[1] : undefined;
}

export function requireUser(sim: Sim, ctx: Ctx): User {
  const token = bearer(ctx);
  if (!token)
    throw new ApiError(401, "AUTH_REQUIRED", "Anmeldung erforderlich.");
  const userId = sim.sso.userForAccess(token);
  const user = userId ? sim.world.user(userId) : undefined;
  if (!user) {
    throw new ApiError(
      401,
      "AUTH_REQUIRED",
      "Die Sitzung ist abgelaufen oder wurde beendet.",
    );
  }
  return user;
}
