// Realtime snapshot and the server-sent-events signal stream.
import { ApiError, badRequest } from "../core/errors";
import { sendJSON, type Ctx, type Router } from "../core/http";
import { requireUser } from "../core/auth";
import type { Sim } from "../context";
import type { RealtimeEvent } from "../data/world";
import { friendsList, presenceFor } from "../api/views";

function frame(ev: RealtimeEvent): string {
  return `id: ${ev.seq}\nevent: ${ev.type}\ndata: ${JSON.stringify({ sequence: ev.seq, type: ev.type, at: ev.at })}\n\n`;
}

function stream(sim: Sim, ctx: Ctx): void {
  const user = requireUser(sim, ctx);
  const rawAfter = ctx.query.get("after");
  let after = 0;
  if (rawAfter !== null) {
    if (!/^\d{1,15}$/.test(rawAfter))
      throw badRequest(
        "REALTIME_AFTER_INVALID",
        "after muss eine nicht-negative ganze Zahl sein.",
      );
    after = Number(rawAfter);
  }
  const fault = ctx.fault?.sse;
  if (fault === "http_error") {
    throw new ApiError(
      503,
      "REALTIME_UNAVAILABLE",
      "Der Echtzeitdienst ist vorübergehend nicht erreichbar.",
    );
  }
  const res = ctx.res;
  res.writeHead(200, {
    "Content-Type": "text/event-stream; charset=utf-8",
    "Cache-Control": "no-cache",
    Connection: "keep-alive",
    "X-Accel-Buffering": "no",
    "X-Request-Id": ctx.requestId,
  });
  res.write(": verbunden\nretry: 3000\n\n");
  if (fault === "close") return void res.end();
  if (fault === "garbage") {
    res.write("das ist kein Ereignis\n: nur ein Kommentar\nretry: abc\n");
    return void res.end();
  }
  if (fault === "long_line") {
    res.write(`data: ${"x".repeat(300 * 1024)}\n\n`);
    return void res.end();
  }
  if (fault === "bad_id") {
    res.write(`id: kein-zahlwert\nevent: presence\ndata: {}\n\n`);
  }
  if (fault === "stall") {
    res.on("close", () => res.end());
    return;
  }

  for (const ev of sim.world.account(user.id).events)
    if (ev.seq > after) res.write(frame(ev));
  const world = sim.world;
  const unsubscribe = world.subscribe(user.id, (ev) => res.write(frame(ev)));
  const keepAlive = setInterval(() => {
    sim.clock.runDue();
    res.write(": keep-alive\n\n");
  }, sim.keepAliveMs);
  const close = () => {
    clearInterval(keepAlive);
    unsubscribe();
    sim.streams.delete(close);
    res.end();
  };
  sim.streams.add(close);
  res.on("close", close);
  res.on("error", close);
}

export function registerRealtime(r: Router, sim: Sim): void {
  r.get("/api/v1/realtime/snapshot", (ctx) => {
    const user = requireUser(sim, ctx);
    sendJSON(ctx, 200, {
      snapshot: {
        self_presence: presenceFor(sim.world, user.id, user.id),
        friends: friendsList(sim.world, user.id),
        generated_at: sim.world.iso(),
      },
    });
  });
  r.get("/api/v1/realtime/stream", (ctx) => stream(sim, ctx));
}
