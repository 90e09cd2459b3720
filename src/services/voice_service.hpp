#pragma once

#include <string>

#include "api/customer_client.hpp"
#include "core/error.hpp"
#include "core/json/record.hpp"
#include "models/voice.hpp"
#include "services/preamble.hpp"

namespace tavonix::services {

// The bound service behind voice chat: status, communities, channels and
// participants, and the user's participation in a channel on the platform.
// The audio goes from the front end to the media server directly; the
// heartbeat schedule and reconnection are the front end's too. It keeps
// nothing between calls; ids are trimmed before they are checked and used,
// and a failed check asks for no token.
class VoiceService {
 public:
  VoiceService(TokenSource tokenForAPI, api::CustomerClient customer);

  // The status and the communities under one deadline; the communities are
  // read whatever the status says, and either failing fails the whole.
  Result<models::ChorvaneOverview> Overview() const;
  Result<json::List<models::ChorvaneChannel>> Channels(const std::string& communityID) const;
  Result<json::List<models::ChorvaneParticipant>> Participants(const std::string& channelID) const;
  // The device mode is "primary", "companion" or "takeover" exactly
  // (VOICE_DEVICE_MODE_INVALID); every join carries a fresh idempotency key.
  Result<models::ChorvaneJoin> Join(const std::string& channelID, const std::string& deviceMode,
                                    bool selfMuted, bool selfDeafened) const;
  Result<models::ChorvaneHeartbeat> Heartbeat(const std::string& participantSessionID) const;
  // Both flags are always sent.
  Status SetState(const std::string& participantSessionID, bool selfMuted, bool selfDeafened) const;
  Result<models::ChorvaneResume> Resume(const std::string& participantSessionID,
                                        const std::string& resumeToken) const;
  // Without a session there is nothing to leave: success, nothing sent.
  Status Leave(const std::string& participantSessionID) const;

 private:
  TokenSource tokenForAPI_;
  api::CustomerClient customer_;
};

}  // namespace tavonix::services
