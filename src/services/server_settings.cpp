// The settings document of ServerService: read, schema and update.

#include <chrono>

#include "core/json/text.hpp"
#include "services/server_gates.hpp"
#include "services/server_service.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

constexpr auto readDeadline = 20s;
// Spans the detail read and the update; parsing the version happens before it starts.
constexpr auto writeDeadline = 25s;

}  // namespace

// Two requests under one deadline: the detail for its Read flag, then the document. A running
// server may be read, as only the update requires a stopped one.
Result<models::GameserverSettingsDocument> ServerService::Settings(const std::string& server) const {
  auto id = requiredServerID(server);
  if (!id) return fail(id.error());
  auto gate = readForGate(tokenForAPI_, customer_, *id, readDeadline);
  if (!gate) return fail(gate.error());
  if (!gate->detail.Capabilities.Settings.Read) return fail("SETTINGS_READ_CAPABILITY_UNAVAILABLE");
  return customer_.GameserverSettings(gate->scope.ctx, gate->scope.token, *id);
}

// Not gated, so the schema can be had even where Settings refuses for lack of the read capability.
Result<models::GameserverSettingsSchema> ServerService::SettingsSchema(const std::string& server) const {
  return callForServer(tokenForAPI_, server, readDeadline,
                       [this](const CallScope& scope, const std::string& id) {
                         return customer_.GameserverSettingsSchema(scope.ctx, scope.token, id);
                       });
}

Result<models::GameserverSettingsDocument> ServerService::UpdateSettings(
    const std::string& server, const std::string& version, bool confirmWorldChange,
    const std::map<std::string, json::Value>& settings) const {
  auto id = requiredServerID(server);
  if (!id) return fail(id.error());
  // An empty map is refused locally, before the version is even parsed, so no token or request is
  // spent on an update that changes nothing.
  if (settings.empty()) return fail("SETTINGS_EMPTY");
  // The version goes back as parsed, a number with its literal text, so
  // the platform compares exactly what it sent.
  auto expectedVersion = json::parse(version, json::Trailing::Reject);
  // The text must be exactly one JSON value: "7" and "null" pass, while an empty text or "7 x"
  // fails because trailing content is rejected.
  if (!expectedVersion) return fail("SETTINGS_VERSION_INVALID");
  auto gate = readForGate(tokenForAPI_, customer_, *id, writeDeadline);
  if (!gate) return fail(gate.error());
  // Checked before the running state, so a running server without the write capability reports the
  // missing capability.
  if (!gate->detail.Capabilities.Settings.Write) return fail("SETTINGS_WRITE_CAPABILITY_UNAVAILABLE");
  if (auto stopped = requireStopped(gate->detail); !stopped) return fail(stopped.error());
  // confirmWorldChange and the settings are forwarded unexamined; nothing here decides whether a
  // setting affects the world.
  return customer_.UpdateGameserverSettings(gate->scope.ctx, gate->scope.token, *id, *expectedVersion,
                                            confirmWorldChange, settings);
}

}  // namespace tavonix::services
