/*
 * Models the resource use of a server as one current snapshot and as a history of samples, and
 * maps both to JSON. The snapshot reuses the runtime, storage and maintenance types of
 * gameserver_runtime.hpp and adds a freshness record that describes its age. The history uses a
 * flatter sample type of its own with single figures.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"
#include "models/gameserver_runtime.hpp"

namespace tavonix::models {

// All three durations are in seconds and start at 0. On a default-built value a test such as
// AgeSeconds >= StaleAfterSeconds is therefore true, as 0 >= 0, so make sure the limits were
// filled before relying on it.
struct GameserverFreshness {
  std::string Status;
  std::int64_t AgeSeconds = 0;
  std::int64_t StaleAfterSeconds = 0;
  std::int64_t AutoRefreshSeconds = 0;
};

// The metrics answer itself: its top level has exactly these members.
struct GameserverMetricsSnapshot {
  std::optional<RuntimeMetrics> Metrics;
  std::optional<GameserverStorage> Storage;
  std::optional<GameserverMaintenance> Maintenance;
  std::optional<std::string> SampledAt;
  // Freshness is always present as a value, while the measurements above may be missing, so its
  // presence says nothing about whether there are metrics.
  GameserverFreshness Freshness;
};

struct GameserverMetricSample {
  std::string SampledAt;
  std::string ObservedState;
  // The figures are optional so that a gap in the measurements is not drawn as a zero. An idle
  // server can report 0.0 percent, whereas an empty value means that no figure was given.
  std::optional<double> CPUPercent;
  std::optional<std::int64_t> MemoryBytes;
  std::optional<std::int64_t> UptimeSeconds;
  std::optional<std::int64_t> CustomerBytes;
  std::optional<std::int64_t> InstanceBytes;
};

// The history answer itself: its top level has exactly these members.
struct GameserverMetricHistory {
  json::List<GameserverMetricSample> Samples;
  std::int64_t Count = 0;
  // The window is in minutes but the retention in hours, so convert before comparing: a retention
  // of 24 hours covers a window of up to 1440 minutes.
  std::int64_t WindowMinutes = 0;
  std::int64_t RetentionHours = 0;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::GameserverFreshness> = record<models::GameserverFreshness>(
    "GameserverFreshness", field("status", &models::GameserverFreshness::Status),
    field("age_seconds", &models::GameserverFreshness::AgeSeconds),
    field("stale_after_seconds", &models::GameserverFreshness::StaleAfterSeconds),
    field("auto_refresh_seconds", &models::GameserverFreshness::AutoRefreshSeconds));

template <>
inline const auto recordOf<models::GameserverMetricsSnapshot> = record<models::GameserverMetricsSnapshot>(
    "GameserverMetricsSnapshot", field("metrics", &models::GameserverMetricsSnapshot::Metrics),
    field("storage", &models::GameserverMetricsSnapshot::Storage),
    field("maintenance", &models::GameserverMetricsSnapshot::Maintenance),
    field("sampled_at", &models::GameserverMetricsSnapshot::SampledAt),
    field("freshness", &models::GameserverMetricsSnapshot::Freshness));

template <>
inline const auto recordOf<models::GameserverMetricSample> = record<models::GameserverMetricSample>(
    "GameserverMetricSample", field("sampled_at", &models::GameserverMetricSample::SampledAt),
    field("observed_state", &models::GameserverMetricSample::ObservedState),
    field("cpu_percent", &models::GameserverMetricSample::CPUPercent),
    field("memory_bytes", &models::GameserverMetricSample::MemoryBytes),
    field("uptime_seconds", &models::GameserverMetricSample::UptimeSeconds),
    field("customer_bytes", &models::GameserverMetricSample::CustomerBytes),
    field("instance_bytes", &models::GameserverMetricSample::InstanceBytes));

template <>
inline const auto recordOf<models::GameserverMetricHistory> = record<models::GameserverMetricHistory>(
    "GameserverMetricHistory", field("samples", &models::GameserverMetricHistory::Samples),
    field("count", &models::GameserverMetricHistory::Count),
    field("window_minutes", &models::GameserverMetricHistory::WindowMinutes),
    field("retention_hours", &models::GameserverMetricHistory::RetentionHours));

}  // namespace tavonix::json
