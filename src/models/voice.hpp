#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"

namespace tavonix::models {

struct ChorvaneStatus {
  bool Enabled = false;
  bool Ready = false;
  std::optional<std::string> Region;
  std::optional<std::string> SignalingURL;
  json::List<std::string> StunURLs;
  bool TurnConfigured = false;
  std::string UpdatedAt;
};

struct ChorvaneCommunity {
  std::string ID;
  std::string Name;
  std::string Description;
  std::string Role;
  std::string UpdatedAt;
};

// Assembled from the status and the community list, not received as one answer.
struct ChorvaneOverview {
  ChorvaneStatus Status;
  json::List<ChorvaneCommunity> Communities;
};

struct ChorvaneChannel {
  std::string ID;
  std::string CommunityID;
  std::string Name;
  std::string Type;
  std::optional<std::int64_t> MaxMembers;
  std::string UpdatedAt;
};

// The participant and resume tokens are handed to the front end for the media
// connection and kept nowhere else.
struct ChorvaneMedia {
  std::string Provider;
  std::string ServerURL;
  std::string ParticipantToken;
  std::string TokenExpiresAt;
};

struct ChorvaneJoin {
  std::string RuntimeContract;
  std::string VoiceSessionID;
  std::string ParticipantSessionID;
  ChorvaneMedia Media;
  std::string ResumeToken;
};

struct ChorvaneRTC {
  std::string URL;
  std::string ParticipantToken;
  std::string TokenExpiresAt;
};

struct ChorvaneResume {
  ChorvaneRTC RTC;
  std::string ResumeToken;
  std::int64_t HeartbeatIntervalSeconds = 0;
  std::int64_t OrphanTimeoutSeconds = 0;
};

struct ChorvaneHeartbeat {
  std::int64_t NextHeartbeatInSeconds = 0;
};

struct ChorvaneParticipant {
  std::string ParticipantSessionID;
  std::string UserID;
  std::optional<std::string> DisplayName;
  std::optional<std::string> AvatarURL;
  std::string DeviceRole;
  bool Primary = false;
  bool SelfMuted = false;
  bool SelfDeafened = false;
  bool ServerMuted = false;
  std::string JoinedAt;
  std::string LastHeartbeatAt;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::ChorvaneStatus> = record<models::ChorvaneStatus>(
    "ChorvaneStatus", field("enabled", &models::ChorvaneStatus::Enabled),
    field("ready", &models::ChorvaneStatus::Ready), field("region", &models::ChorvaneStatus::Region),
    field("signaling_url", &models::ChorvaneStatus::SignalingURL),
    field("stun_urls", &models::ChorvaneStatus::StunURLs),
    field("turn_configured", &models::ChorvaneStatus::TurnConfigured),
    field("updated_at", &models::ChorvaneStatus::UpdatedAt));

template <>
inline const auto recordOf<models::ChorvaneCommunity> =
    record<models::ChorvaneCommunity>("ChorvaneCommunity", field("id", &models::ChorvaneCommunity::ID),
                                      field("name", &models::ChorvaneCommunity::Name),
                                      field("description", &models::ChorvaneCommunity::Description),
                                      field("role", &models::ChorvaneCommunity::Role),
                                      field("updated_at", &models::ChorvaneCommunity::UpdatedAt));

template <>
inline const auto recordOf<models::ChorvaneOverview> =
    record<models::ChorvaneOverview>("ChorvaneOverview", field("status", &models::ChorvaneOverview::Status),
                                     field("communities", &models::ChorvaneOverview::Communities));

template <>
inline const auto recordOf<models::ChorvaneChannel> = record<models::ChorvaneChannel>(
    "ChorvaneChannel", field("id", &models::ChorvaneChannel::ID),
    field("community_id", &models::ChorvaneChannel::CommunityID),
    field("name", &models::ChorvaneChannel::Name), field("type", &models::ChorvaneChannel::Type),
    field("max_members", &models::ChorvaneChannel::MaxMembers),
    field("updated_at", &models::ChorvaneChannel::UpdatedAt));

template <>
inline const auto recordOf<models::ChorvaneMedia> =
    record<models::ChorvaneMedia>("ChorvaneMedia", field("provider", &models::ChorvaneMedia::Provider),
                                  field("server_url", &models::ChorvaneMedia::ServerURL),
                                  field("participant_token", &models::ChorvaneMedia::ParticipantToken),
                                  field("token_expires_at", &models::ChorvaneMedia::TokenExpiresAt));

template <>
inline const auto recordOf<models::ChorvaneJoin> = record<models::ChorvaneJoin>(
    "ChorvaneJoin", field("runtime_contract", &models::ChorvaneJoin::RuntimeContract),
    field("voice_session_id", &models::ChorvaneJoin::VoiceSessionID),
    field("participant_session_id", &models::ChorvaneJoin::ParticipantSessionID),
    field("media", &models::ChorvaneJoin::Media), field("resume_token", &models::ChorvaneJoin::ResumeToken));

template <>
inline const auto recordOf<models::ChorvaneRTC> =
    record<models::ChorvaneRTC>("ChorvaneRTC", field("url", &models::ChorvaneRTC::URL),
                                field("participant_token", &models::ChorvaneRTC::ParticipantToken),
                                field("token_expires_at", &models::ChorvaneRTC::TokenExpiresAt));

template <>
inline const auto recordOf<models::ChorvaneResume> = record<models::ChorvaneResume>(
    "ChorvaneResume", field("rtc", &models::ChorvaneResume::RTC),
    field("resume_token", &models::ChorvaneResume::ResumeToken),
    field("heartbeat_interval_seconds", &models::ChorvaneResume::HeartbeatIntervalSeconds),
    field("orphan_timeout_seconds", &models::ChorvaneResume::OrphanTimeoutSeconds));

template <>
inline const auto recordOf<models::ChorvaneHeartbeat> = record<models::ChorvaneHeartbeat>(
    "ChorvaneHeartbeat",
    field("next_heartbeat_in_seconds", &models::ChorvaneHeartbeat::NextHeartbeatInSeconds));

template <>
inline const auto recordOf<models::ChorvaneParticipant> = record<models::ChorvaneParticipant>(
    "ChorvaneParticipant",
    field("participant_session_id", &models::ChorvaneParticipant::ParticipantSessionID),
    field("user_id", &models::ChorvaneParticipant::UserID),
    field("display_name", &models::ChorvaneParticipant::DisplayName),
    field("avatar_url", &models::ChorvaneParticipant::AvatarURL),
    field("device_role", &models::ChorvaneParticipant::DeviceRole),
    field("primary", &models::ChorvaneParticipant::Primary),
    field("self_muted", &models::ChorvaneParticipant::SelfMuted),
    field("self_deafened", &models::ChorvaneParticipant::SelfDeafened),
    field("server_muted", &models::ChorvaneParticipant::ServerMuted),
    field("joined_at", &models::ChorvaneParticipant::JoinedAt),
    field("last_heartbeat_at", &models::ChorvaneParticipant::LastHeartbeatAt));

}  // namespace tavonix::json
