#pragma once

#include <optional>
#include <string>

#include "core/json/record.hpp"

namespace tavonix::models {

// What joining a server did: "copy" carries the address to copy,
// "platform_search" the server name to search for, "launched" neither.
struct JoinResult {
  std::string ServerID;
  std::string Method;
  std::string Action;
  std::optional<std::string> Address;
  std::optional<std::string> SearchName;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::JoinResult> = record<models::JoinResult>(
    "JoinResult", field("server_id", &models::JoinResult::ServerID),
    field("method", &models::JoinResult::Method), field("action", &models::JoinResult::Action),
    field("address", &models::JoinResult::Address), field("search_name", &models::JoinResult::SearchName));

}  // namespace tavonix::json
