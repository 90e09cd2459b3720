/*
 * Trims and checks the server id, decides whether a server counts as running, and reads the detail
 * that gated operations decide on. Callers check the id first, because readForGate passes on the
 * id it is given unexamined. requireStopped then judges the detail which that read returned.
 */
#include "services/server_gates.hpp"

#include <algorithm>
#include <utility>

#include "core/text.hpp"

namespace tavonix::services {

Result<std::string> requiredServerID(std::string_view server) {
  const std::string_view id = trimSpace(server);
  if (id.empty()) return fail("SERVER_ID_REQUIRED");
  // Copied, since the trimmed view points into the caller's text.
  return std::string(id);
}

bool serverRunning(const models::GameserverSummary& server) {
  // ASCII folding is enough: no other letter folds onto one of "running".
  constexpr std::string_view running = "running";
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // Lengths must match too, so "run" fails while "RUNNING" passes.
  return server.Online ||
         std::ranges::equal(server.ObservedState, running, [&](char a, char b) { return lower(a) == b; });
}

Status requireStopped(const models::GameserverSummary& server) {
  if (serverRunning(server)) return fail("SERVER_MUST_BE_STOPPED");
  return {};
}

Result<GatedScope> readForGate(const TokenSource& tokenForAPI, const api::CustomerClient& customer,
                               std::string_view serverID, Context::Clock::duration limit) {
  auto scope = tokenAndContext(tokenForAPI, limit);
  if (!scope) return fail(scope.error());
  auto detail = customer.Gameserver(scope->ctx, scope->token, serverID);
  if (!detail) return fail(detail.error());
  // The action reuses this context: with a limit of 20 s, a 5 s read leaves it 15 s.
  return GatedScope{std::move(*scope), std::move(*detail)};
}

}  // namespace tavonix::services
