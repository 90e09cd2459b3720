// Chorvane voice chat: communities, channels, participants and sessions.
import {
  ApiError,
  badRequest,
  conflict,
  forbidden,
  notFound,
} from "../core/errors";
import {
  jsonBody,
  sendJSON,
  sendNoContent,
  type Ctx,
  type Router,
} from "../core/http";
import { requireUser } from "../core/auth";
import { randomToken, seqId } from "../core/ids";
import type { Sim } from "../context";
import type { User, VoiceParticipant } from "../data/world";
import { idempotent } from "./common";

const HEARTBEAT_S = 15;
const ORPHAN_S = 45;
const MEDIA_URL = "wss://voice-fra1.chorvane.halvenkor.de";

function channelFor(sim: Sim, user: User, id: string) {
  const ch = sim.world.channels.find((c) => c.id === id);
  const com = ch && sim.world.communities.find((c) => c.id === ch.community_id);
  if (!ch || !com || !(user.id in com.members))
    throw notFound("CHANNEL_NOT_FOUND", "Diesen Sprachkanal gibt es nicht.");
  return ch;
}

function live(sim: Sim): VoiceParticipant[] {
  const cutoff = sim.clock.nowMs() - ORPHAN_S * 1000;
  for (const p of sim.world.participants)
    if (!p.left && Date.parse(p.last_heartbeat_at) < cutoff) p.left = true;
  return sim.world.participants.filter((p) => !p.left);
}

function ownSession(sim: Sim, ctx: Ctx, user: User): VoiceParticipant {
  const id = ctx.params.id;
  const p = sim.world.participants.find(
    (x) =>
      (x.voice_session_id === id || x.participant_session_id === id) &&
      x.user_id === user.id,
  );
  if (!p)
    throw notFound(
      "VOICE_SESSION_NOT_FOUND",
      "Diese Sprachsitzung gibt es nicht.",
    );
  return p;
}

function mediaToken(sim: Sim, p: VoiceParticipant) {
  const participantToken = `lk_${randomToken(24)}`;
  sim.secrets.note("voice_token", participantToken);
  sim.secrets.note("voice_token", p.resume_token);
  return {
    participant_token: participantToken,
    token_expires_at: sim.world.iso(3600_000),
    url: MEDIA_URL,
    p,
  };
}

export function registerVoice(r: Router, sim: Sim): void {
  r.get("/api/v1/chorvane/status", (ctx) => {
    requireUser(sim, ctx);
    sendJSON(ctx, 200, {
      chorvane: {
        enabled: sim.world.voice.enabled,
        ready: sim.world.voice.ready,
        region: "eu-central",
        signaling_url: MEDIA_URL,
        stun_urls: ["stun:stun.chorvane.halvenkor.de:3478"],
        turn_configured: true,
        updated_at: sim.world.iso(-3600_000),
      },
    });
  });
  r.get("/api/v1/chorvane/communities", (ctx) => {
    const user = requireUser(sim, ctx);
    const list = sim.world.communities
      .filter((c) => user.id in c.members)
      .map((c) => ({
        id: c.id,
        name: c.name,
        description: c.description,
        role: c.members[user.id],
        updated_at: c.updated_at,
      }));
    sendJSON(ctx, 200, { communities: list, count: list.length });
  });
  r.get("/api/v1/chorvane/communities/:id/channels", (ctx) => {
    const user = requireUser(sim, ctx);
    const com = sim.world.communities.find((c) => c.id === ctx.params.id);
    if (!com || !(user.id in com.members))
      throw notFound("COMMUNITY_NOT_FOUND", "Diese Community gibt es nicht.");
    const list = sim.world.channels.filter((c) => c.community_id === com.id);
    sendJSON(ctx, 200, { channels: list, count: list.length });
  });
  r.get("/api/v1/chorvane/voice/channels/:id/participants", (ctx) => {
    const user = requireUser(sim, ctx);
    const ch = channelFor(sim, user, ctx.params.id);
    const list = live(sim)
      .filter((p) => p.channel_id === ch.id)
      .map((p) => {
        const u = sim.world.users.get(p.user_id);
        return {
          participant_session_id: p.participant_session_id,
          user_id: p.user_id,
          display_name: u?.display_name ?? null,
          avatar_url: u?.avatar_url ?? null,
          device_role: p.device_role,
          primary: p.primary,
          self_muted: p.self_muted,
          self_deafened: p.self_deafened,
          server_muted: p.server_muted,
          joined_at: p.joined_at,
          last_heartbeat_at: p.last_heartbeat_at,
        };
      });
    sendJSON(ctx, 200, { participants: list, count: list.length });
  });
  r.post("/api/v1/chorvane/voice/channels/:id/join", (ctx) => {
    const user = requireUser(sim, ctx);
    const ch = channelFor(sim, user, ctx.params.id);
    const body = jsonBody(ctx);
    idempotent(
      ctx,
      sim.world.account(user.id),
      `voice-join:${ch.id}`,
      body,
      () => {
        const mode = body.device_mode;
        if (mode !== "primary" && mode !== "companion" && mode !== "takeover") {
          throw badRequest(
            "VOICE_DEVICE_MODE_INVALID",
            "device_mode muss primary, companion oder takeover sein.",
          );
        }
        if (
          typeof body.self_muted !== "boolean" ||
          typeof body.self_deafened !== "boolean"
        ) {
          throw badRequest(
            "VALIDATION_FAILED",
            "self_muted und self_deafened müssen true oder false sein.",
          );
        }
        const current = live(sim);
        const mine = current.filter((p) => p.user_id === user.id);
        if (mode === "primary" && mine.some((p) => p.primary)) {
          throw conflict(
            "VOICE_PRIMARY_CONFLICT",
            "Du bist bereits mit einem anderen Gerät verbunden. Nutze „takeover“.",
          );
        }
        if (mode === "takeover") for (const p of mine) p.left = true;
        const inChannel = current.filter(
          (p) =>
            p.channel_id === ch.id &&
            !(mode === "takeover" && p.user_id === user.id),
        );
        if (ch.max_members !== null && inChannel.length >= ch.max_members)
          throw conflict("VOICE_CHANNEL_FULL", "Der Kanal ist voll.");
        if (
          ch.type === "stage" &&
          !["owner", "moderator"].includes(
            sim.world.communities.find((c) => c.id === ch.community_id)!
              .members[user.id],
          ) &&
          !body.self_muted
        ) {
          throw forbidden(
            "VOICE_STAGE_SPEAKER_REQUIRED",
            "Auf der Bühne dürfen nur Sprecher ohne Stummschaltung beitreten.",
          );
        }
        const now = sim.world.iso();
        const p: VoiceParticipant = {
          participant_session_id: seqId("vps"),
          voice_session_id: seqId("vs"),
          channel_id: ch.id,
          user_id: user.id,
          device_role: mode === "companion" ? "companion" : "primary",
          primary: mode !== "companion",
          self_muted: body.self_muted,
          self_deafened: body.self_deafened,
          server_muted: false,
          joined_at: now,
          last_heartbeat_at: now,
          resume_token: randomToken(24),
          left: false,
        };
        sim.world.participants.push(p);
        const t = mediaToken(sim, p);
        return {
          status: 201,
          body: {
            runtime_contract: sim.world.voice.runtime_contract,
            voice_session_id: p.voice_session_id,
            participant_session_id: p.participant_session_id,
            media: {
              provider: "livekit",
              server_url: t.url,
              participant_token: t.participant_token,
              token_expires_at: t.token_expires_at,
            },
            resume_token: p.resume_token,
          },
        };
      },
    );
  });
  r.post("/api/v1/chorvane/voice/sessions/:id/heartbeat", (ctx) => {
    const user = requireUser(sim, ctx);
    const p = ownSession(sim, ctx, user);
    live(sim);
    if (p.left)
      throw new ApiError(
        410,
        "VOICE_SESSION_EXPIRED",
        "Die Sprachsitzung ist abgelaufen. Bitte neu beitreten oder fortsetzen.",
      );
    p.last_heartbeat_at = sim.world.iso();
    sendJSON(ctx, 200, { next_heartbeat_in_seconds: HEARTBEAT_S });
  });
  r.patch("/api/v1/chorvane/voice/sessions/:id/state", (ctx) => {
    const user = requireUser(sim, ctx);
    const p = ownSession(sim, ctx, user);
    const body = jsonBody(ctx, { optional: true });
    for (const k of ["self_muted", "self_deafened"] as const) {
      if (k in body && typeof body[k] !== "boolean")
        throw badRequest(
          "VALIDATION_FAILED",
          `${k} muss true oder false sein.`,
        );
    }
    if (typeof body.self_muted === "boolean") p.self_muted = body.self_muted;
    if (typeof body.self_deafened === "boolean")
      p.self_deafened = body.self_deafened;
    sendJSON(ctx, 200, {
      participant_session_id: p.participant_session_id,
      self_muted: p.self_muted,
      self_deafened: p.self_deafened,
    });
  });
  r.post("/api/v1/chorvane/voice/sessions/:id/resume", (ctx) => {
    const user = requireUser(sim, ctx);
    const p = ownSession(sim, ctx, user);
    const body = jsonBody(ctx);
    if (
      typeof body.resume_token !== "string" ||
      body.resume_token !== p.resume_token
    ) {
      throw new ApiError(
        401,
        "VOICE_RESUME_TOKEN_INVALID",
        "Das Fortsetzungs-Token ist ungültig.",
      );
    }
    p.left = false;
    p.last_heartbeat_at = sim.world.iso();
    p.resume_token = randomToken(24);
    const t = mediaToken(sim, p);
    sendJSON(ctx, 200, {
      rtc: {
        url: t.url,
        participant_token: t.participant_token,
        token_expires_at: t.token_expires_at,
      },
      resume_token: p.resume_token,
      heartbeat_interval_seconds: HEARTBEAT_S,
      orphan_timeout_seconds: ORPHAN_S,
    });
  });
  r.post("/api/v1/chorvane/voice/sessions/:id/leave", (ctx) => {
    const user = requireUser(sim, ctx);
    const p = ownSession(sim, ctx, user);
    p.left = true;
    sendNoContent(ctx);
  });
}
