/*
 * Drives voice sessions and the community and channel lists around them. A join is addressed by
 * channel, while heartbeat, state, resume and leave are addressed by a voice session id that the
 * caller keeps and passes in, since nothing is remembered between calls. Two small helpers build
 * those paths, and the shared JSON helpers do the exchange. List and status answers are unpacked
 * from envelopes; join, heartbeat and resume answers are decoded whole.
 */
#include <map>
#include <string>

#include "api/customer_client.hpp"

namespace tavonix::api {
namespace {

// The unnamed namespace keeps short names such as this one local to the file, so another source
// file can define its own StatusEnvelope without a clash.
struct StatusEnvelope {
  models::ChorvaneStatus Chorvane;
};

struct CommunitiesEnvelope {
  json::List<models::ChorvaneCommunity> Communities;
};

struct ChannelsEnvelope {
  json::List<models::ChorvaneChannel> Channels;
};

struct ParticipantsEnvelope {
  json::List<models::ChorvaneParticipant> Participants;
};

}  // namespace
}  // namespace tavonix::api

namespace tavonix::json {

template <>
inline const auto recordOf<api::StatusEnvelope> =
    record<api::StatusEnvelope>("chorvaneStatusEnvelope", field("chorvane", &api::StatusEnvelope::Chorvane));

template <>
inline const auto recordOf<api::CommunitiesEnvelope> = record<api::CommunitiesEnvelope>(
    "chorvaneCommunitiesEnvelope", field("communities", &api::CommunitiesEnvelope::Communities));

template <>
inline const auto recordOf<api::ChannelsEnvelope> = record<api::ChannelsEnvelope>(
    "chorvaneChannelsEnvelope", field("channels", &api::ChannelsEnvelope::Channels));

template <>
inline const auto recordOf<api::ParticipantsEnvelope> = record<api::ParticipantsEnvelope>(
    "chorvaneParticipantsEnvelope", field("participants", &api::ParticipantsEnvelope::Participants));

}  // namespace tavonix::json

namespace tavonix::api {
namespace {

// For the id s1 and the action leave this gives /api/v1/chorvane/voice/sessions/s1/leave. Only the
// id is escaped, because the callers pass fixed words as the action; an action taken from input
// would need escaping too.
std::string sessionPath(std::string_view voiceSessionID, std::string_view action) {
  return "/api/v1/chorvane/voice/sessions/" + escapePathSegment(voiceSessionID) + "/" + std::string(action);
}

// Follows the same rule as sessionPath, but for calls made before a session id is known or that
// concern the channel as a whole.
std::string channelPath(std::string_view channelID, std::string_view action) {
  return "/api/v1/chorvane/voice/channels/" + escapePathSegment(channelID) + "/" + std::string(action);
}

}  // namespace

Result<models::ChorvaneStatus> CustomerClient::ChorvaneStatus(const Context& ctx,
                                                              std::string_view token) const {
  auto answer = getJSON<StatusEnvelope>(ctx, url("/api/v1/chorvane/status"), token);
  if (!answer) return failWrapped("chorvane status request", answer.error());
  return std::move(answer->Chorvane);
}

Result<json::List<models::ChorvaneCommunity>> CustomerClient::ChorvaneCommunities(
    const Context& ctx, std::string_view token) const {
  auto answer = getJSON<CommunitiesEnvelope>(ctx, url("/api/v1/chorvane/communities"), token);
  if (!answer) return failWrapped("chorvane communities request", answer.error());
  return std::move(answer->Communities);
}

Result<json::List<models::ChorvaneChannel>> CustomerClient::ChorvaneChannels(
    const Context& ctx, std::string_view token, std::string_view communityID) const {
  // This path is built in place because it lies under communities, outside the voice prefix that
  // channelPath adds.
  auto answer = getJSON<ChannelsEnvelope>(
      ctx, url("/api/v1/chorvane/communities/" + escapePathSegment(communityID) + "/channels"), token);
  if (!answer) return failWrapped("chorvane channels request", answer.error());
  return std::move(answer->Channels);
}

Result<models::ChorvaneJoin> CustomerClient::ChorvaneJoin(const Context& ctx, std::string_view token,
                                                          std::string_view channelID,
                                                          std::string_view deviceMode, bool selfMuted,
                                                          bool selfDeafened,
                                                          std::string_view idempotencyKey) const {
  // The idempotency key goes out exactly as the caller gave it and none is made here. A caller
  // that repeats a join and wants it to count as the same one must therefore pass the same key
  // again, not a fresh one from newIdempotencyKey.
  const Body body{{"device_mode", deviceMode},
                  {"idempotency_key", idempotencyKey},
                  {"self_deafened", selfDeafened},
                  {"self_muted", selfMuted}};
  auto answer = sendJSONDecode<models::ChorvaneJoin>(ctx, Method::Post, url(channelPath(channelID, "join")),
                                                     token, body);
  if (!answer) return failWrapped("chorvane join", answer.error());
  return answer;
}

Result<json::List<models::ChorvaneParticipant>> CustomerClient::ChorvaneParticipants(
    const Context& ctx, std::string_view token, std::string_view channelID) const {
  auto answer = getJSON<ParticipantsEnvelope>(ctx, url(channelPath(channelID, "participants")), token);
  if (!answer) return failWrapped("chorvane participants", answer.error());
  // An unset list skips the loop and is returned unset. Otherwise each avatar address is
  // normalised in place before the list is moved out, so callers receive the adjusted addresses.
  if (answer->Participants) {
    for (models::ChorvaneParticipant& participant : *answer->Participants) {
      participant.AvatarURL = normalisePublicURL(participant.AvatarURL);
    }
  }
  return std::move(answer->Participants);
}

Result<models::ChorvaneHeartbeat> CustomerClient::ChorvaneHeartbeat(const Context& ctx,
                                                                    std::string_view token,
                                                                    std::string_view voiceSessionID) const {
  // Sends one heartbeat without a body. There is no timer here, so repeating it is up to the
  // caller.
  auto answer = sendJSONDecode<models::ChorvaneHeartbeat>(
      ctx, Method::Post, url(sessionPath(voiceSessionID, "heartbeat")), token);
  if (!answer) return failWrapped("chorvane heartbeat", answer.error());
  return answer;
}

Status CustomerClient::ChorvaneState(const Context& ctx, std::string_view token,
                                     std::string_view voiceSessionID, std::optional<bool> selfMuted,
                                     std::optional<bool> selfDeafened) const {
  // The members are gathered in a map because they depend on the arguments, unlike the fixed
  // bodies of join and resume. An unset optional adds nothing, which keeps "not mentioned" apart
  // from false: selfMuted false with selfDeafened unset sends only self_muted as false. If both
  // are unset, the request still goes out, with no members.
  std::map<std::string, json::Value> members;
  if (selfDeafened) members.emplace("self_deafened", *selfDeafened);
  if (selfMuted) members.emplace("self_muted", *selfMuted);
  auto sent = sendJSON(ctx, Method::Patch, url(sessionPath(voiceSessionID, "state")), token, Body(members));
  if (!sent) return failWrapped("chorvane state", sent.error());
  return {};
}

Result<models::ChorvaneResume> CustomerClient::ChorvaneResume(const Context& ctx, std::string_view token,
                                                              std::string_view voiceSessionID,
                                                              std::string_view resumeToken) const {
  // Two tokens are in play: token authorises the request as in the other calls, while the resume
  // token travels in the body and so stays out of the URL.
  auto answer =
      sendJSONDecode<models::ChorvaneResume>(ctx, Method::Post, url(sessionPath(voiceSessionID, "resume")),
                                             token, Body{{"resume_token", resumeToken}});
  if (!answer) return failWrapped("chorvane resume", answer.error());
  return answer;
}

Status CustomerClient::ChorvaneLeave(const Context& ctx, std::string_view token,
                                     std::string_view voiceSessionID) const {
  // Only success or failure is reported; any content in the answer is not passed on.
  auto sent = sendJSON(ctx, Method::Post, url(sessionPath(voiceSessionID, "leave")), token);
  if (!sent) return failWrapped("chorvane leave", sent.error());
  return {};
}

}  // namespace tavonix::api
