/*
 * Sets up the service and implements its ungated reads, along with the metrics refresh. Calls that
 * name a server go through callForServer, which trims the id and obtains the token and context
 * before it runs the lambda. The two lists without a server id call tokenAndContext themselves.
 * The methods share only the token source and the client, both stored by the constructor.
 */
#include "services/server_service.hpp"

#include <chrono>
#include <utility>
#include <vector>

#include "services/server_gates.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

constexpr auto readDeadline = 20s;
// For the snapshot and the connection, which get 5 s less than the other reads.
constexpr auto liveReadDeadline = 15s;
// The platform's own cap; there is no paging.
constexpr std::int64_t listLimit = 200;

}  // namespace

// Both are taken by value and moved in, so the service owns its own token source and client.
ServerService::ServerService(TokenSource tokenForAPI, api::CustomerClient customer)
    : tokenForAPI_(std::move(tokenForAPI)), customer_(std::move(customer)) {}

// The list is handed on as the client gave it, at most listLimit entries being asked for.
Result<json::List<models::GameserverSummary>> ServerService::List() const {
  auto scope = tokenAndContext(tokenForAPI_, readDeadline);
  if (!scope) return fail(scope.error());
  return customer_.Gameservers(scope->ctx, scope->token, listLimit);
}

Result<models::GameserverDetail> ServerService::Detail(const std::string& server) const {
  return callForServer(tokenForAPI_, server, readDeadline,
                       [this](const CallScope& scope, const std::string& id) {
                         return customer_.Gameserver(scope.ctx, scope.token, id);
                       });
}

Result<models::GameserverMetricsSnapshot> ServerService::Metrics(const std::string& server) const {
  return callForServer(tokenForAPI_, server, liveReadDeadline,
                       [this](const CallScope& scope, const std::string& id) {
                         return customer_.GameserverMetrics(scope.ctx, scope.token, id);
                       });
}

Result<models::GameserverConnection> ServerService::Connection(const std::string& server) const {
  return callForServer(tokenForAPI_, server, liveReadDeadline,
                       [this](const CallScope& scope, const std::string& id) {
                         return customer_.GameserverConnection(scope.ctx, scope.token, id);
                       });
}

// Uses the 20 s limit of the ordinary reads, not the shorter one of Metrics.
Result<bool> ServerService::RefreshMetrics(const std::string& server) const {
  return callForServer(tokenForAPI_, server, readDeadline,
                       [this](const CallScope& scope, const std::string& id) {
                         return customer_.RefreshGameserverMetrics(scope.ctx, scope.token, id);
                       });
}

// minutes is passed on as given; the request applies the range, so 5 is sent as 15.
Result<models::GameserverMetricHistory> ServerService::MetricsHistory(const std::string& server,
                                                                      std::int64_t minutes) const {
  return callForServer(tokenForAPI_, server, readDeadline,
                       [&](const CallScope& scope, const std::string& id) {
                         return customer_.GameserverMetricsHistory(scope.ctx, scope.token, id, minutes);
                       });
}

// Filters here, after the platform has applied the limit. If the 200 operations returned all
// belong to other servers, the result is empty even though this server may have older ones.
Result<json::List<models::CustomerOperation>> ServerService::Operations(const std::string& server) const {
  // The return type is spelled out because the lambda returns both a failure and a plain vector,
  // from which no common type could be deduced. callForServer takes its own return type from it.
  return callForServer(
      tokenForAPI_, server, readDeadline,
      [this](const CallScope& scope, const std::string& id) -> Result<json::List<models::CustomerOperation>> {
        auto operations = customer_.Operations(scope.ctx, scope.token, listLimit);
        if (!operations) return fail(operations.error());
        // An operation without a resource id belongs to no server.
        auto matching = std::move(*operations).value_or(std::vector<models::CustomerOperation>{});
        // Compared with the trimmed id, so a caller's " a " still finds "a". The order is kept:
        // for the ids a, b, a the first and third operation remain.
        std::erase_if(matching,
                      [&](const models::CustomerOperation& operation) { return operation.ResourceID != id; });
        return matching;
      });
}

// Unlike Operations, it does not turn a missing list into an empty one; the client's result is
// returned untouched.
Result<json::List<models::CustomerOperation>> ServerService::AllOperations() const {
  auto scope = tokenAndContext(tokenForAPI_, readDeadline);
  if (!scope) return fail(scope.error());
  return customer_.Operations(scope->ctx, scope->token, listLimit);
}

}  // namespace tavonix::services
