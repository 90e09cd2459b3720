// Lifecycle and maintenance actions of ServerService.

#include <chrono>

#include "services/server_gates.hpp"
#include "services/server_service.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

// Covers the detail read and the action together, so a 6 s read leaves 14 s for the action itself.
constexpr auto lifecycleDeadline = 20s;
constexpr auto maintenanceDeadline = 30s;

}  // namespace

// Each caller passes the action's wire name and a pointer to the capability flag that guards it.
// The two must belong together, or an action would be let through by the flag of another.
Result<models::GameserverSummary> ServerService::lifecycleAction(
    const std::string& server, std::string_view action, bool models::LifecycleCapabilities::*allowed) const {
  auto id = requiredServerID(server);
  if (!id) return fail(id.error());
  auto gate = readForGate(tokenForAPI_, customer_, *id, lifecycleDeadline);
  if (!gate) return fail(gate.error());
  // The flag is taken from the detail just read, not from anything the caller holds. For Stop,
  // `.*allowed` reads Lifecycle.Stop and ignores the other flags.
  if (!(gate->detail.Capabilities.Lifecycle.*allowed)) return fail("LIFECYCLE_CAPABILITY_UNAVAILABLE");
  return customer_.GameserverAction(gate->scope.ctx, gate->scope.token, *id, action);
}

// Takes no capability pointer: the running state is the one thing that can refuse the action here
// once the id, the token and the read have succeeded.
Result<models::GameserverSummary> ServerService::maintenanceAction(const std::string& server,
                                                                   std::string_view action) const {
  auto id = requiredServerID(server);
  if (!id) return fail(id.error());
  auto gate = readForGate(tokenForAPI_, customer_, *id, maintenanceDeadline);
  if (!gate) return fail(gate.error());
  // The readiness flags in the detail are the platform's to judge.
  if (auto stopped = requireStopped(gate->detail); !stopped) return fail(stopped.error());
  // Sent with the trimmed id, the one the detail was read for, so the gate and the action concern
  // the same server.
  return customer_.GameserverAction(gate->scope.ctx, gate->scope.token, *id, action);
}

Result<models::GameserverSummary> ServerService::Start(const std::string& server) const {
  return lifecycleAction(server, "start", &models::LifecycleCapabilities::Start);
}

Result<models::GameserverSummary> ServerService::Stop(const std::string& server) const {
  return lifecycleAction(server, "stop", &models::LifecycleCapabilities::Stop);
}

// Goes out as an action named "status", so it passes the lifecycle gate and can be refused, unlike
// RefreshLogs and RefreshMetrics, which have no gate.
Result<models::GameserverSummary> ServerService::RefreshStatus(const std::string& server) const {
  return lifecycleAction(server, "status", &models::LifecycleCapabilities::Status);
}

Result<models::GameserverSummary> ServerService::Restart(const std::string& server) const {
  return lifecycleAction(server, "restart", &models::LifecycleCapabilities::Restart);
}

Result<models::GameserverSummary> ServerService::Update(const std::string& server) const {
  return maintenanceAction(server, "update");
}

Result<models::GameserverSummary> ServerService::Reinstall(const std::string& server) const {
  return maintenanceAction(server, "reinstall");
}

}  // namespace tavonix::services
