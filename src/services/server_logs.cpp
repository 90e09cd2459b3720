// The logs of ServerService: recent lines, a refresh and the whole file.

#include <chrono>
#include <string>

#include "services/server_gates.hpp"
#include "services/server_service.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

constexpr auto readDeadline = 20s;
// Three times the limit of the other log calls, as this one brings back the whole file.
constexpr auto downloadDeadline = 60s;

}  // namespace

// Needs neither a capability nor a stopped server, so logs can be asked for in any state.
Result<models::GameserverLogs> ServerService::Logs(const std::string& server, std::int64_t lines) const {
  // Capturing lines by reference is sound because callForServer runs the lambda before it returns
  // and does not keep it.
  return callForServer(tokenForAPI_, server, readDeadline,
                       [&](const CallScope& scope, const std::string& id) {
                         return customer_.GameserverLogs(scope.ctx, scope.token, id, lines);
                       });
}

// Ends with the client's own bool or error; a blank id fails before a token is requested.
Result<bool> ServerService::RefreshLogs(const std::string& server) const {
  return callForServer(tokenForAPI_, server, readDeadline,
                       [this](const CallScope& scope, const std::string& id) {
                         return customer_.RefreshGameserverLogs(scope.ctx, scope.token, id);
                       });
}

Result<api::BinaryPayload> ServerService::DownloadLogs(const std::string& server) const {
  return callForServer(tokenForAPI_, server, downloadDeadline,
                       [this](const CallScope& scope, const std::string& id) {
                         return customer_.DownloadGameserverLogs(scope.ctx, scope.token, id);
                       });
}

}  // namespace tavonix::services
