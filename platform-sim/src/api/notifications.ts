// The notification inbox.
import { badRequest, notFound } from "../core/errors";
import { clampInt, sendJSON, sendNoContent, type Router } from "../core/http";
import { requireUser } from "../core/auth";
import type { Sim } from "../context";

export function registerNotifications(r: Router, sim: Sim): void {
  r.get("/api/v1/notifications", (ctx) => {
    const user = requireUser(sim, ctx);
    const limit = clampInt(ctx, "limit", 1, 200, 50);
    const unreadOnly = ctx.query.get("unread_only") ?? "false";
    if (unreadOnly !== "true" && unreadOnly !== "false")
      throw badRequest(
        "VALIDATION_FAILED",
        "unread_only muss true oder false sein.",
      );
    const all = [...sim.world.account(user.id).notifications].sort((a, b) =>
      b.created_at.localeCompare(a.created_at),
    );
    const list = all.filter((n) => unreadOnly === "false" || !n.read);
    sendJSON(ctx, 200, {
      notifications: list.slice(0, limit),
      count: list.length,
      unread_count: all.filter((n) => !n.read).length,
    });
  });
  r.get("/api/v1/notifications/unread-count", (ctx) => {
    const user = requireUser(sim, ctx);
    sendJSON(ctx, 200, {
      unread_count: sim.world
        .account(user.id)
        .notifications.filter((n) => !n.read).length,
    });
  });
  r.post("/api/v1/notifications/read-all", (ctx) => {
    const user = requireUser(sim, ctx);
    const now = sim.world.iso();
    for (const n of sim.world.account(user.id).notifications) {
      if (!n.read) {
        n.read = true;
        n.read_at = now;
      }
    }
    sendNoContent(ctx);
  });
  r.post("/api/v1/notifications/:id/read", (ctx) => {
    const user = requireUser(sim, ctx);
    const n = sim.world
      .account(user.id)
      .notifications.find((x) => x.id === ctx.params.id);
    if (!n)
      throw notFound(
        "NOTIFICATION_NOT_FOUND",
        "Diese Benachrichtigung gibt es nicht.",
      );
    if (!n.read) {
      n.read = true;
      n.read_at = sim.world.iso();
    }
    sendJSON(ctx, 200, { notification: n });
  });
  r.delete("/api/v1/notifications/:id", (ctx) => {
    const user = requireUser(sim, ctx);
    const acc = sim.world.account(user.id);
    const idx = acc.notifications.findIndex((x) => x.id === ctx.params.id);
    if (idx < 0)
      throw notFound(
        "NOTIFICATION_NOT_FOUND",
        "Diese Benachrichtigung gibt es nicht.",
      );
    acc.notifications.splice(idx, 1);
    sendNoContent(ctx);
  });
}
