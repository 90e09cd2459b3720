// Friends, friend requests, user search and blocking.
import { ApiError, badRequest, notFound } from "../core/errors";
import {
  clampInt,
  jsonBody,
  sendJSON,
  sendNoContent,
  type Ctx,
  type Router,
} from "../core/http";
import { requireUser } from "../core/auth";
import { seqId } from "../core/ids";
import type { Sim } from "../context";
import { scheduleAcceptance } from "../data/behaviour";
import type { Friendship, User } from "../data/world";
import { str } from "./common";
import { friendsList, publicUser } from "./views";

function requestWire(sim: Sim, viewer: string, f: Friendship) {
  const direction = f.requester === viewer ? "outgoing" : "incoming";
  const other = sim.world.users.get(
    direction === "outgoing" ? f.addressee : f.requester,
  )!;
  return {
    friendship_id: f.id,
    user: publicUser(other),
    status: f.status,
    direction,
    created_at: f.created_at,
    accepted_at: f.accepted_at,
  };
}

function pendingFor(sim: Sim, userId: string, direction: string): Friendship[] {
  return sim.world.friendships
    .filter(
      (f) =>
        f.status === "pending" &&
        (direction === "incoming"
          ? f.addressee === userId
          : f.requester === userId),
    )
    .filter((f) => sim.world.user(f.requester) && sim.world.user(f.addressee))
    .sort((a, b) => b.created_at.localeCompare(a.created_at));
}

function blockedEither(sim: Sim, a: string, b: string): boolean {
  return (
    sim.world.account(a).blocked.has(b) ||
    (sim.world.accounts.get(b)?.blocked.has(a) ?? false)
  );
}

function sendRequest(sim: Sim, ctx: Ctx, user: User): void {
  const body = jsonBody(ctx);
  const targetId = str(body, "user_id", { min: 1, max: 100 }).trim();
  if (targetId === user.id)
    throw badRequest(
      "FRIEND_REQUEST_SELF",
      "Du kannst dir selbst keine Anfrage schicken.",
    );
  const target = sim.world.user(targetId);
  if (!target || blockedEither(sim, user.id, targetId))
    throw notFound("USER_NOT_FOUND", "Diesen Nutzer gibt es nicht.");
  const existing = sim.world.findFriendship(user.id, targetId);
  if (existing?.status === "accepted")
    throw new ApiError(
      409,
      "FRIENDSHIP_EXISTS",
      "Ihr seid bereits befreundet.",
    );
  if (existing?.requester === user.id)
    throw new ApiError(
      409,
      "FRIEND_REQUEST_EXISTS",
      "Du hast bereits eine Anfrage gesendet.",
    );
  if (existing) {
    // They asked first: sending back accepts.
    existing.status = "accepted";
    existing.accepted_at = sim.world.iso();
    sim.world.signal(user.id, "friends");
    sim.world.signal(targetId, "friends");
    return sendJSON(ctx, 200, {
      request: {
        ...requestWire(sim, user.id, existing),
        status: "pending",
        direction: "outgoing",
      },
    });
  }
  const f: Friendship = {
    id: seqId("fs"),
    requester: user.id,
    addressee: targetId,
    status: "pending",
    created_at: sim.world.iso(),
    accepted_at: null,
  };
  sim.world.friendships.push(f);
  sim.world.signal(user.id, "friend_request");
  if (target.demo) {
    sim.world.notify(
      targetId,
      "friend_request",
      "Neue Freundschaftsanfrage",
      `${user.display_name} möchte dich als Freund hinzufügen.`,
    );
    sim.world.signal(targetId, "friend_request");
  }
  scheduleAcceptance(sim.world, f.id, targetId);
  sendJSON(ctx, 201, { request: requestWire(sim, user.id, f) });
}

export function registerSocial(r: Router, sim: Sim): void {
  r.get("/api/v1/friends", (ctx) => {
    const user = requireUser(sim, ctx);
    const limit = clampInt(ctx, "limit", 1, 200, 50);
    const all = friendsList(sim.world, user.id);
    sendJSON(ctx, 200, { friends: all.slice(0, limit), count: all.length });
  });
  r.get("/api/v1/friends/requests", (ctx) => {
    const user = requireUser(sim, ctx);
    const direction = ctx.query.get("direction") ?? "";
    if (direction !== "incoming" && direction !== "outgoing") {
      throw badRequest(
        "FRIEND_REQUEST_DIRECTION_INVALID",
        "direction muss incoming oder outgoing sein.",
      );
    }
    const limit = clampInt(ctx, "limit", 1, 200, 50);
    const all = pendingFor(sim, user.id, direction);
    sendJSON(ctx, 200, {
      requests: all.slice(0, limit).map((f) => requestWire(sim, user.id, f)),
      count: all.length,
      direction,
    });
  });
  r.post("/api/v1/friends/requests", (ctx) =>
    sendRequest(sim, ctx, requireUser(sim, ctx)),
  );
  r.post("/api/v1/friends/requests/:id/accept", (ctx) => {
    const user = requireUser(sim, ctx);
    const f = sim.world.friendships.find(
      (x) =>
        x.id === ctx.params.id &&
        x.status === "pending" &&
        x.addressee === user.id,
    );
    if (!f)
      throw notFound(
        "FRIEND_REQUEST_NOT_FOUND",
        "Diese Anfrage gibt es nicht (mehr).",
      );
    f.status = "accepted";
    f.accepted_at = sim.world.iso();
    sim.world.signal(user.id, "friends");
    sim.world.signal(f.requester, "friends");
    const other = sim.world.users.get(f.requester)!;
    if (other.demo)
      sim.world.notify(
        other.id,
        "friend_accepted",
        "Freundschaftsanfrage angenommen",
        `${user.display_name} hat deine Anfrage angenommen.`,
      );
    sendJSON(ctx, 200, { accepted: true, friendship_id: f.id });
  });
  r.delete("/api/v1/friends/requests/:id", (ctx) => {
    const user = requireUser(sim, ctx);
    const idx = sim.world.friendships.findIndex(
      (x) =>
        x.id === ctx.params.id &&
        x.status === "pending" &&
        (x.addressee === user.id || x.requester === user.id),
    );
    if (idx < 0)
      throw notFound(
        "FRIEND_REQUEST_NOT_FOUND",
        "Diese Anfrage gibt es nicht (mehr).",
      );
    const [f] = sim.world.friendships.splice(idx, 1);
    sim.world.signal(f.requester, "friend_request");
    sim.world.signal(f.addressee, "friend_request");
    sendNoContent(ctx);
  });
  r.delete("/api/v1/friends/:id", (ctx) => {
    const user = requireUser(sim, ctx);
    const idx = sim.world.friendships.findIndex(
      (x) =>
        x.id === ctx.params.id &&
        x.status === "accepted" &&
        (x.addressee === user.id || x.requester === user.id),
    );
    if (idx < 0)
      throw notFound(
        "FRIENDSHIP_NOT_FOUND",
        "Diese Freundschaft gibt es nicht.",
      );
    const [f] = sim.world.friendships.splice(idx, 1);
    sim.world.signal(f.requester, "friends");
    sim.world.signal(f.addressee, "friends");
    sendNoContent(ctx);
  });
  r.get("/api/v1/users/search", (ctx) => {
    const user = requireUser(sim, ctx);
    const q = (ctx.query.get("q") ?? "").trim().toLowerCase();
    if ([...q].length < 2)
      throw badRequest(
        "SEARCH_QUERY_TOO_SHORT",
        "Die Suche braucht mindestens zwei Zeichen.",
      );
    const limit = clampInt(ctx, "limit", 1, 50, 20);
    const hits = [...sim.world.users.values()]
      .filter(
        (u) =>
          !u.deleted && u.id !== user.id && !blockedEither(sim, user.id, u.id),
      )
      .filter(
        (u) =>
          u.username.toLowerCase().includes(q) ||
          u.display_name.toLowerCase().includes(q),
      )
      .sort((a, b) => a.display_name.localeCompare(b.display_name, "de"))
      .slice(0, limit)
      .map(publicUser);
    sendJSON(ctx, 200, { users: hits, count: hits.length });
  });
  r.post("/api/v1/users/:id/block", (ctx) => {
    const user = requireUser(sim, ctx);
    const target = sim.world.user(ctx.params.id);
    if (!target || target.id === user.id)
      throw notFound("USER_NOT_FOUND", "Diesen Nutzer gibt es nicht.");
    sim.world.account(user.id).blocked.add(target.id);
    sim.world.friendships = sim.world.friendships.filter(
      (f) =>
        !(
          (f.requester === user.id && f.addressee === target.id) ||
          (f.requester === target.id && f.addressee === user.id)
        ),
    );
    sim.world.signal(user.id, "friends");
    sim.world.signal(target.id, "friends");
    sendNoContent(ctx);
  });
}
