/*
 * Models work that takes time on the platform: backups of a server and general operations with
 * progress and retries. Both types keep their status as text and use optional times for steps that
 * may not have happened, so a record can describe unfinished work. The two recordOf
 * specializations map them to JSON, and neither type refers to the other.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"

namespace tavonix::models {

struct GameserverBackup {
  std::string ID;
  std::string GameserverID;
  std::string Status;
  std::string Operation;
  std::string TriggerType;
  // A size that is not known stays an empty optional, so it must not be shown or summed as 0 bytes
  // without a test.
  std::optional<std::int64_t> SizeBytes;
  std::string CreatedAt;
  // CompletedAt and RestoredAt are independent. Either may be empty, while CreatedAt and UpdatedAt
  // are plain text that is not checked here.
  std::optional<std::string> CompletedAt;
  std::optional<std::string> RestoredAt;
  std::string UpdatedAt;
};

// A long-running operation that the platform tracks.
struct CustomerOperation {
  std::string ID;
  std::string Type;
  std::string ResourceType;
  // The id may be missing although ResourceType is a plain member, so an operation can name a kind
  // of resource without pointing at one.
  std::optional<std::string> ResourceID;
  std::string Status;
  // An empty value means that no progress is given, which is not the same as 0. The scale is not
  // fixed by the type, so it does not tell whether 1.0 means one percent or all done.
  std::optional<double> Progress;
  std::int64_t Attempt = 0;
  // Both counters start at 0, so test MaxAttempts before dividing by it or before treating Attempt
  // == MaxAttempts as used up: 0 == 0 holds on a default-built value.
  std::int64_t MaxAttempts = 0;
  bool Retrying = false;
  std::optional<std::string> Message;
  std::string CreatedAt;
  std::string UpdatedAt;
  // The two end points of the run are optional: an operation that has begun but not ended can have
  // StartedAt set and FinishedAt empty.
  std::optional<std::string> StartedAt;
  std::optional<std::string> FinishedAt;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::GameserverBackup> =
    record<models::GameserverBackup>("GameserverBackup", field("id", &models::GameserverBackup::ID),
                                     field("gameserver_id", &models::GameserverBackup::GameserverID),
                                     field("status", &models::GameserverBackup::Status),
                                     field("operation", &models::GameserverBackup::Operation),
                                     field("trigger_type", &models::GameserverBackup::TriggerType),
                                     field("size_bytes", &models::GameserverBackup::SizeBytes),
                                     field("created_at", &models::GameserverBackup::CreatedAt),
                                     field("completed_at", &models::GameserverBackup::CompletedAt),
                                     field("restored_at", &models::GameserverBackup::RestoredAt),
                                     field("updated_at", &models::GameserverBackup::UpdatedAt));

// The entries pair each key with its member by hand, and several members share a type. Swapping
// two pointers, such as those for started_at and finished_at, would still compile but exchange the
// values.
template <>
inline const auto recordOf<models::CustomerOperation> =
    record<models::CustomerOperation>("CustomerOperation", field("id", &models::CustomerOperation::ID),
                                      field("type", &models::CustomerOperation::Type),
                                      field("resource_type", &models::CustomerOperation::ResourceType),
                                      field("resource_id", &models::CustomerOperation::ResourceID),
                                      field("status", &models::CustomerOperation::Status),
                                      field("progress", &models::CustomerOperation::Progress),
                                      field("attempt", &models::CustomerOperation::Attempt),
                                      field("max_attempts", &models::CustomerOperation::MaxAttempts),
                                      field("retrying", &models::CustomerOperation::Retrying),
                                      field("message", &models::CustomerOperation::Message),
                                      field("created_at", &models::CustomerOperation::CreatedAt),
                                      field("updated_at", &models::CustomerOperation::UpdatedAt),
                                      field("started_at", &models::CustomerOperation::StartedAt),
                                      field("finished_at", &models::CustomerOperation::FinishedAt));

}  // namespace tavonix::json
