// The console of ServerService: the recent lines, a refresh and commands.

#include <chrono>
#include <string>
#include <string_view>

#include "api/idempotency.hpp"
#include "core/text.hpp"
#include "services/server_gates.hpp"
#include "services/server_service.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

// Shared by reading, refreshing and sending.
constexpr auto consoleDeadline = 20s;

}  // namespace

// Reads the server detail first, so a server without the Read capability gets a clear code instead
// of a failed console request.
Result<models::GameserverConsoleSnapshot> ServerService::Console(const std::string& server) const {
  auto id = requiredServerID(server);
  if (!id) return fail(id.error());
  auto gate = readForGate(tokenForAPI_, customer_, *id, consoleDeadline);
  if (!gate) return fail(gate.error());
  if (!gate->detail.Capabilities.Console.Read) return fail("CONSOLE_READ_CAPABILITY_UNAVAILABLE");
  return customer_.GameserverConsole(gate->scope.ctx, gate->scope.token, *id);
}

// Tests no capability here. The bool is the client's answer passed on unchanged; the new lines
// themselves come from Console.
Result<bool> ServerService::RefreshConsole(const std::string& server) const {
  return callForServer(tokenForAPI_, server, consoleDeadline,
                       [this](const CallScope& scope, const std::string& id) {
                         return customer_.RefreshGameserverConsole(scope.ctx, scope.token, id);
                       });
}

// Checks run from cheap to costly: id, command text, then the detail read for the Write
// capability.
Result<models::CustomerOperation> ServerService::SendConsoleCommand(const std::string& server,
                                                                    const std::string& command) const {
  auto id = requiredServerID(server);
  if (!id) return fail(id.error());
  // No length limit and no running test here: the platform decides both.
  const std::string_view trimmed = trimSpace(command);
  // Blanks around the command are dropped, so "  say hi " is sent as "say hi" and blanks alone are
  // refused.
  if (trimmed.empty()) return fail("CONSOLE_COMMAND_REQUIRED");
  auto gate = readForGate(tokenForAPI_, customer_, *id, consoleDeadline);
  if (!gate) return fail(gate.error());
  if (!gate->detail.Capabilities.Console.Write) return fail("CONSOLE_WRITE_CAPABILITY_UNAVAILABLE");
  // Each call makes its own key, so sending the same text twice counts as two commands.
  auto key = api::newIdempotencyKey();
  if (!key) return fail(key.error());
  return customer_.SendGameserverConsoleCommand(gate->scope.ctx, gate->scope.token, *id, trimmed, *key);
}

}  // namespace tavonix::services
