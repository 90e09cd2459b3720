/*
 * Holds three plain data records about a game server, covering a runtime sample, storage use and
 * readiness for maintenance, and describes each one to the JSON layer. Each struct is paired with
 * a recordOf specialisation that ties a snake_case JSON name to a member through a pointer to
 * member. Nothing is computed or validated here, so the values are whatever was last put into the
 * struct.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"

namespace tavonix::models {

// Every member may be missing while the platform has no sample.
struct RuntimeMetrics {
  // Optional keeps "no sample" apart from a real zero: nullopt means unknown, while an engaged 0
  // is a reported value. Test for presence before reading, since dereferencing an empty optional
  // is undefined.
  std::optional<std::int64_t> UptimeSeconds;
  std::optional<std::int64_t> PlayersCurrent;
  std::optional<std::int64_t> PlayersMax;
  std::optional<std::string> ServerVersion;
  std::optional<std::string> StartedAt;
  std::optional<double> CPUPercent;
  std::optional<std::int64_t> MemoryBytes;
};

// Unlike the runtime metrics, these members have no absent state. A zero or an empty status can
// therefore be a reported value or simply the initial one, and a reader cannot tell which.
struct GameserverStorage {
  std::int64_t CustomerQuotaBytes = 0;
  std::int64_t CustomerUsedBytes = 0;
  // Stored as its own value, not worked out here from used and quota bytes, so changing either of
  // those leaves it as it was.
  double CustomerPercent = 0;
  std::string CustomerStatus;
  std::int64_t InstanceReserveBytes = 0;
  std::int64_t InstanceUsedBytes = 0;
  double InstancePercent = 0;
  std::string InstanceStatus;
  std::int64_t ServerBytes = 0;
  std::int64_t ConfigBytes = 0;
  std::int64_t LogsBytes = 0;
  std::int64_t BackupsBytes = 0;
  std::int64_t TempBytes = 0;
};

// Shown as sent; the client does not check the free space itself.
struct GameserverMaintenance {
  bool UpdateReady = false;
  bool ReinstallReady = false;
  bool BackupReady = false;
  // Independent of UpdateReady as far as this struct goes: setting one does not adjust the other.
  std::int64_t UpdateRequiredFreeBytes = 0;
  std::int64_t ReinstallRequiredFreeBytes = 0;
  std::int64_t BackupRequiredFreeBytes = 0;
};

}  // namespace tavonix::models

namespace tavonix::json {

// The specialisation must be visible before the first use that would instantiate recordOf for this
// type, which is why it sits beside the struct. Being inline, it can be included from many source
// files without clashing definitions.
template <>
inline const auto recordOf<models::RuntimeMetrics> = record<models::RuntimeMetrics>(
    "RuntimeMetrics", field("uptime_seconds", &models::RuntimeMetrics::UptimeSeconds),
    field("players_current", &models::RuntimeMetrics::PlayersCurrent),
    field("players_max", &models::RuntimeMetrics::PlayersMax),
    field("server_version", &models::RuntimeMetrics::ServerVersion),
    field("started_at", &models::RuntimeMetrics::StartedAt),
    field("cpu_percent", &models::RuntimeMetrics::CPUPercent),
    field("memory_bytes", &models::RuntimeMetrics::MemoryBytes));

// Most byte counts share one type, so pairing a name with the wrong member, such as
// "customer_used_bytes" with InstanceUsedBytes, would still compile.
template <>
inline const auto recordOf<models::GameserverStorage> = record<models::GameserverStorage>(
    "GameserverStorage", field("customer_quota_bytes", &models::GameserverStorage::CustomerQuotaBytes),
    field("customer_used_bytes", &models::GameserverStorage::CustomerUsedBytes),
    field("customer_percent", &models::GameserverStorage::CustomerPercent),
    field("customer_status", &models::GameserverStorage::CustomerStatus),
    field("instance_reserve_bytes", &models::GameserverStorage::InstanceReserveBytes),
    field("instance_used_bytes", &models::GameserverStorage::InstanceUsedBytes),
    field("instance_percent", &models::GameserverStorage::InstancePercent),
    field("instance_status", &models::GameserverStorage::InstanceStatus),
    field("server_bytes", &models::GameserverStorage::ServerBytes),
    field("config_bytes", &models::GameserverStorage::ConfigBytes),
    field("logs_bytes", &models::GameserverStorage::LogsBytes),
    field("backups_bytes", &models::GameserverStorage::BackupsBytes),
    field("temp_bytes", &models::GameserverStorage::TempBytes));

template <>
inline const auto recordOf<models::GameserverMaintenance> = record<models::GameserverMaintenance>(
    "GameserverMaintenance", field("update_ready", &models::GameserverMaintenance::UpdateReady),
    field("reinstall_ready", &models::GameserverMaintenance::ReinstallReady),
    field("backup_ready", &models::GameserverMaintenance::BackupReady),
    field("update_required_free_bytes", &models::GameserverMaintenance::UpdateRequiredFreeBytes),
    field("reinstall_required_free_bytes", &models::GameserverMaintenance::ReinstallRequiredFreeBytes),
    field("backup_required_free_bytes", &models::GameserverMaintenance::BackupRequiredFreeBytes));

}  // namespace tavonix::json
