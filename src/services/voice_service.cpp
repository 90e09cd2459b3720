#include "services/voice_service.hpp"

#include <chrono>
#include <string_view>
#include <utility>

#include "api/idempotency.hpp"
#include "core/text.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

constexpr auto readLimit = 20s;
constexpr auto participantsLimit = 15s;
constexpr auto joinLimit = 25s;
constexpr auto sessionLimit = 10s;
constexpr auto resumeLimit = 20s;

constexpr char sessionRequired[] = "PARTICIPANT_SESSION_ID_REQUIRED";

bool validDeviceMode(std::string_view mode) {
  return mode == "primary" || mode == "companion" || mode == "takeover";
}

}  // namespace

VoiceService::VoiceService(TokenSource tokenForAPI, api::CustomerClient customer)
    : tokenForAPI_(std::move(tokenForAPI)), customer_(std::move(customer)) {}

Result<models::ChorvaneOverview> VoiceService::Overview() const {
  auto scope = tokenAndContext(tokenForAPI_, readLimit);
  if (!scope) return fail(scope.error());
  auto status = customer_.ChorvaneStatus(scope->ctx, scope->token);
  if (!status) return fail(status.error());
  auto communities = customer_.ChorvaneCommunities(scope->ctx, scope->token);
  if (!communities) return fail(communities.error());
  return models::ChorvaneOverview{std::move(*status), std::move(*communities)};
}

Result<json::List<models::ChorvaneChannel>> VoiceService::Channels(const std::string& communityID) const {
  const std::string_view community = trimSpace(communityID);
  if (community.empty()) return fail("COMMUNITY_ID_REQUIRED");
  auto scope = tokenAndContext(tokenForAPI_, readLimit);
  if (!scope) return fail(scope.error());
  return customer_.ChorvaneChannels(scope->ctx, scope->token, community);
}

Result<json::List<models::ChorvaneParticipant>> VoiceService::Participants(
    const std::string& channelID) const {
  const std::string_view channel = trimSpace(channelID);
  if (channel.empty()) return fail("CHANNEL_ID_REQUIRED");
  auto scope = tokenAndContext(tokenForAPI_, participantsLimit);
  if (!scope) return fail(scope.error());
  return customer_.ChorvaneParticipants(scope->ctx, scope->token, channel);
}

Result<models::ChorvaneJoin> VoiceService::Join(const std::string& channelID, const std::string& deviceMode,
                                                bool selfMuted, bool selfDeafened) const {
  const std::string_view channel = trimSpace(channelID);
  if (channel.empty()) return fail("CHANNEL_ID_REQUIRED");
  if (!validDeviceMode(deviceMode)) return fail("VOICE_DEVICE_MODE_INVALID");
  auto key = api::newIdempotencyKey();
  if (!key) return fail(key.error());
  auto scope = tokenAndContext(tokenForAPI_, joinLimit);
  if (!scope) return fail(scope.error());
  return customer_.ChorvaneJoin(scope->ctx, scope->token, channel, deviceMode, selfMuted, selfDeafened, *key);
}

Result<models::ChorvaneHeartbeat> VoiceService::Heartbeat(const std::string& participantSessionID) const {
  const std::string_view session = trimSpace(participantSessionID);
  if (session.empty()) return fail(sessionRequired);
  auto scope = tokenAndContext(tokenForAPI_, sessionLimit);
  if (!scope) return fail(scope.error());
  return customer_.ChorvaneHeartbeat(scope->ctx, scope->token, session);
}

Status VoiceService::SetState(const std::string& participantSessionID, bool selfMuted,
                              bool selfDeafened) const {
  const std::string_view session = trimSpace(participantSessionID);
  if (session.empty()) return fail(sessionRequired);
  auto scope = tokenAndContext(tokenForAPI_, sessionLimit);
  if (!scope) return fail(scope.error());
  return customer_.ChorvaneState(scope->ctx, scope->token, session, selfMuted, selfDeafened);
}

Result<models::ChorvaneResume> VoiceService::Resume(const std::string& participantSessionID,
                                                    const std::string& resumeToken) const {
  const std::string_view session = trimSpace(participantSessionID);
  const std::string_view resume = trimSpace(resumeToken);
  if (session.empty() || resume.empty()) return fail("VOICE_RESUME_DATA_REQUIRED");
  auto scope = tokenAndContext(tokenForAPI_, resumeLimit);
  if (!scope) return fail(scope.error());
  return customer_.ChorvaneResume(scope->ctx, scope->token, session, resume);
}

Status VoiceService::Leave(const std::string& participantSessionID) const {
  const std::string_view session = trimSpace(participantSessionID);
  if (session.empty()) return {};
  auto scope = tokenAndContext(tokenForAPI_, sessionLimit);
  if (!scope) return fail(scope.error());
  return customer_.ChorvaneLeave(scope->ctx, scope->token, session);
}

}  // namespace tavonix::services
