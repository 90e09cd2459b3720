#pragma once

// The steps ServerService's operations share: the server id, the token and
// deadline, and the fresh detail read that a gated operation decides on.

#include <string>
#include <string_view>
#include <type_traits>

#include "api/customer_client.hpp"
#include "core/context.hpp"
#include "core/error.hpp"
#include "models/gameserver.hpp"
#include "services/preamble.hpp"

namespace tavonix::services {

// The server id without white space at both ends; a blank one fails with
// SERVER_ID_REQUIRED.
Result<std::string> requiredServerID(std::string_view server);

// Online, or observed "running" in any letter case. No other state counts
// ("starting" does not), and the desired state is not consulted.
bool serverRunning(const models::GameserverSummary& server);

// SERVER_MUST_BE_STOPPED while the server is running.
Status requireStopped(const models::GameserverSummary& server);

// What a gated operation acts with, and the detail its gate decides on.
struct GatedScope {
  CallScope scope;
  models::GameserverDetail detail;
};

// The token, a deadline of `limit`, and the server's detail read under both,
// so the read counts against the operation's deadline. A failed read is
// returned unchanged.
Result<GatedScope> readForGate(const TokenSource& tokenForAPI, const api::CustomerClient& customer,
                               std::string_view serverID, Context::Clock::duration limit);

// An operation without a gate: the trimmed id, the token and a deadline of
// `limit`, then call(scope, id).
template <class Call>
auto callForServer(const TokenSource& tokenForAPI, std::string_view server, Context::Clock::duration limit,
                   Call&& call) -> std::invoke_result_t<Call&, const CallScope&, const std::string&> {
  auto id = requiredServerID(server);
  if (!id) return fail(id.error());
  auto scope = tokenAndContext(tokenForAPI, limit);
  if (!scope) return fail(scope.error());
  return call(*scope, *id);
}

}  // namespace tavonix::services
