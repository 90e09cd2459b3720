#pragma once

#include <optional>
#include <string>

#include "api/customer_client.hpp"
#include "core/error.hpp"
#include "models/gameserver_connection.hpp"
#include "models/join.hpp"
#include "platform/uri_opener.hpp"
#include "services/preamble.hpp"

namespace tavonix::services {

// How joining a server goes, decided from its connection data alone.
struct JoinPlan {
  // Everything but the server id.
  models::JoinResult result;
  // The checked launch URI, exactly as the platform sent it but trimmed.
  std::optional<std::string> launchURI;
};

// Picks the join by the connection's method: "copy" gives an address,
// "platform_search" a server name, "steam_uri" and "custom_uri" a launch URI
// that passed the checks. Fails with JOIN_NOT_SUPPORTED,
// CONNECTION_INCOMPLETE, INVALID_LAUNCH_URI or "JOIN_METHOD_UNSUPPORTED: <method>".
Result<JoinPlan> resolveJoin(const models::GameserverConnection& connection);

// The bound service that joins a game server with the game's own client.
class JoinService {
 public:
  JoinService(TokenSource tokenForAPI, api::CustomerClient customer, platform::UriOpener openURI);

  // Reads the server's connection data and resolves the join; a launch URI
  // is handed to the system. A failed launch gives
  // "SYSTEM_LAUNCH_FAILED: <opener error>" and no result.
  Result<models::JoinResult> Join(const std::string& server) const;

 private:
  TokenSource tokenForAPI_;
  api::CustomerClient customer_;
  platform::UriOpener openURI_;
};

}  // namespace tavonix::services
