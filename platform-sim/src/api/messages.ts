// Direct messages between friends; simulated friends answer after a while.
import { ApiError, badRequest, notFound } from "../core/errors";
import {
  clampInt,
  jsonBody,
  sendJSON,
  sendNoContent,
  type Router,
} from "../core/http";
import { requireUser } from "../core/auth";
import type { Sim } from "../context";
import { scheduleReply } from "../data/behaviour";
import type { Conversation, User } from "../data/world";
import { str } from "./common";
import { publicUser } from "./views";

function summary(sim: Sim, viewer: string, c: Conversation) {
  const otherId = c.members[0] === viewer ? c.members[1] : c.members[0];
  const other = sim.world.users.get(otherId)!;
  const last = c.messages[c.messages.length - 1] ?? null;
  return {
    id: c.id,
    other: publicUser(other),
    unread_count: c.messages.length - (c.readCount[viewer] ?? 0),
    last_message: last,
    created_at: c.created_at,
    updated_at: c.updated_at,
  };
}

function own(sim: Sim, user: User, id: string): Conversation {
  const c = sim.world.conversations.find(
    (x) => x.id === id && x.members.includes(user.id),
  );
  if (!c)
    throw notFound(
      "CONVERSATION_NOT_FOUND",
      "Diese Unterhaltung gibt es nicht.",
    );
  return c;
}

export function registerMessages(r: Router, sim: Sim): void {
  r.get("/api/v1/conversations", (ctx) => {
    const user = requireUser(sim, ctx);
    const limit = clampInt(ctx, "limit", 1, 200, 50);
    const all = sim.world.conversations
      .filter((c) => c.members.includes(user.id))
      .filter((c) => c.messages.length > 0)
      .sort((a, b) => b.updated_at.localeCompare(a.updated_at));
    sendJSON(ctx, 200, {
      conversations: all.slice(0, limit).map((c) => summary(sim, user.id, c)),
      count: all.length,
    });
  });
  r.post("/api/v1/conversations", (ctx) => {
    const user = requireUser(sim, ctx);
    const otherId = str(jsonBody(ctx), "user_id", { min: 1, max: 100 }).trim();
    const other = sim.world.user(otherId);
    if (!other || otherId === user.id)
      throw notFound("USER_NOT_FOUND", "Diesen Nutzer gibt es nicht.");
    if (!sim.world.areFriends(user.id, otherId)) {
      throw new ApiError(
        403,
        "CONVERSATION_NOT_ALLOWED",
        "Nachrichten sind nur unter Freunden möglich.",
      );
    }
    const c = sim.world.openConversation(user.id, otherId);
    sendJSON(ctx, 200, { conversation: summary(sim, user.id, c) });
  });
  r.get("/api/v1/conversations/:id/messages", (ctx) => {
    const user = requireUser(sim, ctx);
    const c = own(sim, user, ctx.params.id);
    const limit = clampInt(ctx, "limit", 1, 200, 50);
    const before = ctx.query.get("before");
    if (before !== null && Number.isNaN(Date.parse(before))) {
      throw badRequest(
        "VALIDATION_FAILED",
        "before muss ein Zeitstempel sein.",
      );
    }
    // Newest first; "before" pages towards older messages.
    const older = c.messages.filter(
      (m) => before === null || Date.parse(m.created_at) < Date.parse(before),
    );
    const page = older.slice(-limit).reverse();
    sendJSON(ctx, 200, { messages: page, count: page.length });
  });
  r.post("/api/v1/conversations/:id/messages", (ctx) => {
    const user = requireUser(sim, ctx);
    const c = own(sim, user, ctx.params.id);
    const body = jsonBody(ctx);
    const content = typeof body.content === "string" ? body.content.trim() : "";
    const len = [...content].length;
    if (len < 1 || len > 4000)
      throw badRequest(
        "MESSAGE_CONTENT_INVALID",
        "Eine Nachricht braucht 1 bis 4000 Zeichen.",
      );
    const otherId = c.members[0] === user.id ? c.members[1] : c.members[0];
    if (!sim.world.areFriends(user.id, otherId)) {
      throw new ApiError(
        403,
        "CONVERSATION_NOT_ALLOWED",
        "Nachrichten sind nur unter Freunden möglich.",
      );
    }
    const msg = sim.world.addMessage(c, user.id, content);
    scheduleReply(sim.world, c.id, otherId);
    sendJSON(ctx, 201, { message: msg });
  });
  r.post("/api/v1/conversations/:id/read", (ctx) => {
    const user = requireUser(sim, ctx);
    const c = own(sim, user, ctx.params.id);
    c.readCount[user.id] = c.messages.length;
    sendNoContent(ctx);
  });
}
