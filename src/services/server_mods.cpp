// Mods of ServerService: the list, switching one on or off, removing one.

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "api/idempotency.hpp"
#include "core/text.hpp"
#include "services/server_gates.hpp"
#include "services/server_service.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

constexpr auto readDeadline = 20s;
// Shared by the detail read and the change: after a 10 s read, 15 s remain for the change.
constexpr auto changeDeadline = 25s;

// Holds copies, so both trimmed ids stay valid through the read and the change that follow.
struct ModIDs {
  std::string server;
  std::string mod;
};

// Both ids trimmed, the server's checked first. An empty mod id is refused
// for a removal too: on a lenient platform it could name the mods folder.
Result<ModIDs> requiredIDs(std::string_view server, std::string_view mod) {
  // With both ids blank the caller sees SERVER_ID_REQUIRED, since this check returns before the
  // mod id is looked at.
  auto serverID = requiredServerID(server);
  if (!serverID) return fail(serverID.error());
  const std::string_view modID = trimSpace(mod);
  if (modID.empty()) return fail("MOD_ID_REQUIRED");
  return ModIDs{std::move(*serverID), std::string(modID)};
}

}  // namespace

// Listing has no gate and works while the server runs; only the two changes below need it stopped.
Result<models::GameserverMods> ServerService::Mods(const std::string& server) const {
  return callForServer(tokenForAPI_, server, readDeadline,
                       [this](const CallScope& scope, const std::string& id) {
                         return customer_.GameserverMods(scope.ctx, scope.token, id);
                       });
}

// The checks run from cheap to costly: both ids locally, then token and detail read, then the
// stopped check, then the key. A failure at any step returns before the change is sent.
Result<models::GameserverMod> ServerService::SetModEnabled(const std::string& server, const std::string& mod,
                                                           bool enabled) const {
  auto ids = requiredIDs(server, mod);
  if (!ids) return fail(ids.error());
  auto gate = readForGate(tokenForAPI_, customer_, ids->server, changeDeadline);
  if (!gate) return fail(gate.error());
  if (auto stopped = requireStopped(gate->detail); !stopped) return fail(stopped.error());
  // Made anew on each call, so switching the same mod twice sends two different keys and the
  // second request does not pass for a repeat of the first.
  auto key = api::newIdempotencyKey();
  if (!key) return fail(key.error());
  return customer_.SetGameserverModEnabled(gate->scope.ctx, gate->scope.token, ids->server, ids->mod, enabled,
                                           *key);
}

// Passes the same checks in the same order as SetModEnabled; keep the two in step when a gate
// changes.
Status ServerService::DeleteMod(const std::string& server, const std::string& mod) const {
  auto ids = requiredIDs(server, mod);
  if (!ids) return fail(ids.error());
  auto gate = readForGate(tokenForAPI_, customer_, ids->server, changeDeadline);
  if (!gate) return fail(gate.error());
  if (auto stopped = requireStopped(gate->detail); !stopped) return fail(stopped.error());
  auto key = api::newIdempotencyKey();
  if (!key) return fail(key.error());
  // The client's Status is returned directly, so success carries no data about the removed mod.
  return customer_.DeleteGameserverMod(gate->scope.ctx, gate->scope.token, ids->server, ids->mod, *key);
}

}  // namespace tavonix::services
