/*
 * Defines the values that move through the realtime feed: a signal for a stream event, a snapshot
 * of presence and friends, and the update and status payloads of two named events. An update wraps
 * a whole snapshot together with a sequence number and the type that triggered it, while a status
 * reports the connection state on its own. Presence and FriendSummary come from the social models
 * and bring their JSON tables with them.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/json/record.hpp"
#include "models/social.hpp"

namespace tavonix::models {

// One stream event as the client understood it; never sent to the front end.
struct RealtimeSignal {
  std::int64_t Sequence = 0;
  std::string Type;
};

struct RealtimeSnapshot {
  // A full value, not an optional, so it exists even before it is filled and then holds empty
  // strings.
  models::Presence SelfPresence;
  json::List<FriendSummary> Friends;
  // Belongs to the snapshot, whereas ReceivedAt belongs to the update around it; keep the two
  // times apart when judging how old the data is.
  std::string GeneratedAt;
};

// The data of "tavonix:realtime:snapshot".
struct RealtimeUpdate {
  // Starts at zero, so zero cannot be told from a sequence that was never set.
  std::int64_t Sequence = 0;
  std::string TriggerType;
  RealtimeSnapshot Snapshot;
  std::string ReceivedAt;
};

// The data of "tavonix:realtime:status".
struct RealtimeStatus {
  std::string State;
  std::string LastError;
  std::int64_t Sequence = 0;
  std::string UpdatedAt;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::RealtimeSignal> =
    record<models::RealtimeSignal>("RealtimeSignal", field("sequence", &models::RealtimeSignal::Sequence),
                                   field("type", &models::RealtimeSignal::Type));

template <>
inline const auto recordOf<models::RealtimeSnapshot> = record<models::RealtimeSnapshot>(
    "RealtimeSnapshot", field("self_presence", &models::RealtimeSnapshot::SelfPresence),
    field("friends", &models::RealtimeSnapshot::Friends),
    field("generated_at", &models::RealtimeSnapshot::GeneratedAt));

template <>
inline const auto recordOf<models::RealtimeUpdate> = record<models::RealtimeUpdate>(
    "RealtimeUpdate", field("sequence", &models::RealtimeUpdate::Sequence),
    field("trigger_type", &models::RealtimeUpdate::TriggerType),
    field("snapshot", &models::RealtimeUpdate::Snapshot),
    field("received_at", &models::RealtimeUpdate::ReceivedAt));

// last_error is the one field in this table marked omitWhenAbsent, so readers of the status should
// not count on the key being there.
template <>
inline const auto recordOf<models::RealtimeStatus> = record<models::RealtimeStatus>(
    "RealtimeStatus", field("state", &models::RealtimeStatus::State),
    field("last_error", &models::RealtimeStatus::LastError, omitWhenAbsent),
    field("sequence", &models::RealtimeStatus::Sequence),
    field("updated_at", &models::RealtimeStatus::UpdatedAt));

}  // namespace tavonix::json
