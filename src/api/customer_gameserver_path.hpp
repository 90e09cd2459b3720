#pragma once

#include <string>
#include <string_view>

#include "api/customer_client.hpp"

namespace tavonix::api {

// "/api/v1/gameservers/<id>", the root of every per-server endpoint.
inline std::string gameserverPath(std::string_view serverID) {
  return "/api/v1/gameservers/" + escapePathSegment(serverID);
}

}  // namespace tavonix::api
