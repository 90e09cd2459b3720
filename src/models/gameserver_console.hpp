/*
 * Models console output in two JSON shapes: a snapshot that nests the console beside its server
 * id, and a flat logs answer.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"

namespace tavonix::models {

// CommandReady starts as false, so a default-built console does not claim to accept commands.
// CollectedAt may be empty, independently of whether Lines has entries.
struct GameserverConsole {
  std::optional<std::string> CollectedAt;
  json::List<std::string> Lines;
  bool CommandReady = false;
};

struct GameserverConsoleSnapshot {
  GameserverConsole Console;
  std::string GameserverID;
};

// The logs answer itself: its top level has exactly these members.
struct GameserverLogs {
  json::List<std::string> Logs;
  std::optional<std::string> CollectedAt;
  // Count is a value of its own and is not derived from Logs, so use the list's own size when
  // indexing.
  std::int64_t Count = 0;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::GameserverConsole> = record<models::GameserverConsole>(
    "GameserverConsole", field("collected_at", &models::GameserverConsole::CollectedAt),
    field("lines", &models::GameserverConsole::Lines),
    field("command_ready", &models::GameserverConsole::CommandReady));

template <>
inline const auto recordOf<models::GameserverConsoleSnapshot> = record<models::GameserverConsoleSnapshot>(
    "GameserverConsoleSnapshot", field("console", &models::GameserverConsoleSnapshot::Console),
    field("gameserver_id", &models::GameserverConsoleSnapshot::GameserverID));

// The text lines sit under logs here but under lines in GameserverConsole, so the two records
// cannot stand in for each other.
template <>
inline const auto recordOf<models::GameserverLogs> =
    record<models::GameserverLogs>("GameserverLogs", field("logs", &models::GameserverLogs::Logs),
                                   field("collected_at", &models::GameserverLogs::CollectedAt),
                                   field("count", &models::GameserverLogs::Count));

}  // namespace tavonix::json
