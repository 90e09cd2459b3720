// Public platform information: status, announcements, games, catalogue,
// downloads and reviews (the own review needs a token).
import { ApiError, badRequest } from "../core/errors";
import {
  clampInt,
  jsonBody,
  sendJSON,
  sendNoContent,
  type Router,
} from "../core/http";
import { requireUser } from "../core/auth";
import { seqId } from "../core/ids";
import type { Sim } from "../context";
import { GAMES, catalogEntry, gameMetadata } from "../data/catalog";
import type { Review } from "../data/world";

const COMPONENTS = [
  { code: "api", name: "Kunden-API" },
  { code: "sso", name: "Anmeldung (SSO)" },
  { code: "gs-fra", name: "Spielserver Frankfurt" },
  { code: "gs-nbg", name: "Spielserver Nürnberg" },
  { code: "voice", name: "Sprachchat Chorvane" },
  { code: "payments", name: "Zahlungen" },
];

function componentStatus(
  sim: Sim,
  code: string,
): { status: string; message: string } {
  if (sim.world.platformDegraded && code === "gs-nbg") {
    return {
      status: "degraded",
      message: "Erhöhte Latenz am Knoten Nürnberg.",
    };
  }
  return { status: "operational", message: "Alle Systeme laufen normal." };
}

function reviewWire(r: Review) {
  return {
    id: r.id,
    author_name: r.author_name,
    rating: r.rating,
    title: r.title,
    body: r.body,
    verified_customer: r.verified_customer,
    status: r.status,
    moderation_note: r.moderation_note,
    published_at: r.published_at,
    created_at: r.created_at,
    updated_at: r.updated_at,
  };
}

export function registerPlatform(r: Router, sim: Sim): void {
  r.get("/api/v1/platform/status", (ctx) => {
    const comps = COMPONENTS.map((c) => ({
      ...c,
      ...componentStatus(sim, c.code),
      updated_at: sim.world.iso(-5 * 60_000),
    }));
    const degraded = comps.some((c) => c.status !== "operational");
    sendJSON(ctx, 200, {
      platform: {
        overall: degraded ? "degraded" : "operational",
        message: degraded
          ? "Einzelne Dienste sind eingeschränkt."
          : "Alle Systeme laufen normal.",
        components: comps,
        updated_at: sim.world.iso(-60_000),
      },
    });
  });
  r.get("/api/v1/platform/status/history", (ctx) => {
    const hours = clampInt(ctx, "hours", 1, 168, 24);
    const to = sim.clock.nowMs();
    const from = to - hours * 3600_000;
    const baseline = COMPONENTS.map((c) => ({
      code: c.code,
      name: c.name,
      status: "operational",
      message: "Normalbetrieb",
      recorded_at: new Date(from).toISOString(),
    }));
    const history = [] as typeof baseline;
    // A short incident every 30 hours of simulated time, so longer windows show some.
    const period = 30 * 3600_000;
    for (let t = Math.ceil(from / period) * period; t < to; t += period) {
      history.push({
        code: "gs-nbg",
        name: "Spielserver Nürnberg",
        status: "degraded",
        message: "Paketverluste am Uplink",
        recorded_at: new Date(t).toISOString(),
      });
      if (t + 40 * 60_000 < to)
        history.push({
          code: "gs-nbg",
          name: "Spielserver Nürnberg",
          status: "operational",
          message: "Behoben",
          recorded_at: new Date(t + 40 * 60_000).toISOString(),
        });
    }
    sendJSON(ctx, 200, {
      baseline,
      history,
      count: history.length,
      from: new Date(from).toISOString(),
      to: new Date(to).toISOString(),
      hours,
    });
  });
  r.get("/api/v1/announcements", (ctx) => {
    const limit = clampInt(ctx, "limit", 1, 200, 20);
    const list = sim.world.announcements.slice(0, limit).map((a) => ({
      ...a,
      target_url:
        typeof a.target_url === "string"
          ? a.target_url.replace(/^WEB/, sim.urls.web)
          : null,
    }));
    sendJSON(ctx, 200, { announcements: list, count: list.length });
  });
  r.get("/api/v1/games", (ctx) => {
    const limit = clampInt(ctx, "limit", 1, 500, 100);
    const games = GAMES.slice(0, limit).map((g) =>
      gameMetadata(g, sim.world.iso(-10 * 86400_000)),
    );
    sendJSON(ctx, 200, { games, count: games.length });
  });
  r.get("/api/v1/game-catalog", (ctx) => {
    const games = GAMES.map((g) =>
      catalogEntry(g, sim.world.iso(-10 * 86400_000)),
    );
    sendJSON(ctx, 200, { games, count: games.length });
  });
  r.get("/api/v1/downloads/tavonix", (ctx) =>
    sendJSON(ctx, 200, { downloads: { ...sim.world.downloads } }),
  );

  r.get("/api/v1/reviews", (ctx) => {
    const limit = clampInt(ctx, "limit", 1, 100, 20);
    const list = sim.world.reviews
      .filter((x) => x.status === "published")
      .sort((a, b) =>
        String(b.published_at).localeCompare(String(a.published_at)),
      );
    sendJSON(ctx, 200, {
      reviews: list.slice(0, limit).map(reviewWire),
      count: list.length,
    });
  });
  r.get("/api/v1/reviews/summary", (ctx) => {
    const list = sim.world.reviews.filter((x) => x.status === "published");
    const avg = list.length
      ? Math.round(
          (list.reduce((s, x) => s + x.rating, 0) / list.length) * 10,
        ) / 10
      : null;
    sendJSON(ctx, 200, {
      summary: {
        average_rating: avg,
        count: list.length,
        verified_count: list.filter((x) => x.verified_customer).length,
      },
    });
  });
  r.get("/api/v1/reviews/me", (ctx) => {
    const user = requireUser(sim, ctx);
    const mine = sim.world.reviews.find((x) => x.owner === user.id);
    sendJSON(ctx, 200, { review: mine ? reviewWire(mine) : null });
  });
  r.post("/api/v1/reviews/me", (ctx) => {
    const user = requireUser(sim, ctx);
    const body = jsonBody(ctx);
    const rating = body.rating;
    if (
      typeof rating !== "number" ||
      !Number.isInteger(rating) ||
      rating < 1 ||
      rating > 5
    ) {
      throw badRequest(
        "REVIEW_RATING_INVALID",
        "Die Bewertung muss zwischen 1 und 5 liegen.",
      );
    }
    const text = (k: string, max: number) => {
      const v = typeof body[k] === "string" ? (body[k] as string).trim() : "";
      if (!v || [...v].length > max)
        throw badRequest(
          "REVIEW_FIELDS_INVALID",
          `„${k}“ braucht 1 bis ${max} Zeichen.`,
        );
      return v;
    };
    const author = text("author_name", 60);
    const title = text("title", 120);
    const reviewBody = text("body", 4000);
    const now = sim.world.iso();
    const verified = sim.world
      .account(user.id)
      .invoices.some((i) => i.status === "paid");
    let mine = sim.world.reviews.find((x) => x.owner === user.id);
    if (!mine) {
      mine = {
        id: seqId("rev"),
        owner: user.id,
        author_name: author,
        rating,
        title,
        body: reviewBody,
        verified_customer: verified,
        status: "pending",
        moderation_note: null,
        published_at: null,
        created_at: now,
        updated_at: now,
      };
      sim.world.reviews.push(mine);
    } else {
      Object.assign(mine, {
        author_name: author,
        rating,
        title,
        body: reviewBody,
        status: "pending",
        published_at: null,
        updated_at: now,
      });
    }
    const id = mine.id;
    // Moderation takes a minute of simulated time.
    sim.clock.after(60_000, () => {
      const rv = sim.world.reviews.find((x) => x.id === id);
      if (rv && rv.status === "pending") {
        rv.status = "published";
        rv.published_at = sim.world.iso();
        rv.moderation_note = "Freigegeben";
        sim.world.notify(
          user.id,
          "review",
          "Bewertung veröffentlicht",
          "Danke! Deine Bewertung ist jetzt sichtbar.",
        );
      }
    });
    sendJSON(ctx, 201, { review: reviewWire(mine), moderation_required: true });
  });
  r.delete("/api/v1/reviews/me", (ctx) => {
    const user = requireUser(sim, ctx);
    const idx = sim.world.reviews.findIndex((x) => x.owner === user.id);
    if (idx < 0)
      throw new ApiError(
        404,
        "REVIEW_NOT_FOUND",
        "Du hast noch keine Bewertung abgegeben.",
      );
    sim.world.reviews.splice(idx, 1);
    sendNoContent(ctx);
  });
}
