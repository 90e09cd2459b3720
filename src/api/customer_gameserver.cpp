/*
 * Reads the gameservers and operations of a customer and triggers actions on a server, as the part
 * of CustomerClient for this area. Calls about one server start from gameserverPath and add a
 * suffix where needed; lists and the metric history add a bounded query value. Most answers arrive
 * in an envelope whose single payload is moved out, while the two metrics calls decode straight
 * into their models. GameserverAction is the only call here that posts, and it checks its action
 * word against a fixed table first.
 */
#include <algorithm>
#include <array>
#include <string>

#include "api/customer_client.hpp"
#include "api/customer_gameserver_path.hpp"
#include "api/query_bounds.hpp"

namespace tavonix::api {
namespace {

struct GameserverListEnvelope {
  json::List<models::GameserverSummary> Gameservers;
};

struct GameserverDetailEnvelope {
  models::GameserverDetail Gameserver;
};

struct ConnectionEnvelope {
  models::GameserverConnection Connection;
};

// Uses the same gameserver key as GameserverDetailEnvelope but holds a summary, not a detail, so
// the two envelopes cannot stand in for each other.
struct ActionEnvelope {
  models::GameserverSummary Gameserver;
};

struct OperationListEnvelope {
  json::List<models::CustomerOperation> Operations;
};

}  // namespace
}  // namespace tavonix::api

namespace tavonix::json {

template <>
inline const auto recordOf<api::GameserverListEnvelope> = record<api::GameserverListEnvelope>(
    "gameserverListEnvelope", field("gameservers", &api::GameserverListEnvelope::Gameservers));

template <>
inline const auto recordOf<api::GameserverDetailEnvelope> = record<api::GameserverDetailEnvelope>(
    "gameserverDetailEnvelope", field("gameserver", &api::GameserverDetailEnvelope::Gameserver));

template <>
inline const auto recordOf<api::ConnectionEnvelope> = record<api::ConnectionEnvelope>(
    "connectionEnvelope", field("connection", &api::ConnectionEnvelope::Connection));

template <>
inline const auto recordOf<api::ActionEnvelope> = record<api::ActionEnvelope>(
    "gameserverActionEnvelope", field("gameserver", &api::ActionEnvelope::Gameserver));

template <>
inline const auto recordOf<api::OperationListEnvelope> = record<api::OperationListEnvelope>(
    "operationListEnvelope", field("operations", &api::OperationListEnvelope::Operations));

}  // namespace tavonix::json

namespace tavonix::api {
namespace {

// GameserverAction accepts exactly these words and uses the chosen one as the last path segment,
// so a new entry must match a path word of the API. Keep the size equal to the number of words: a
// larger size would leave empty entries at the end, and an empty action would then pass the
// lookup.
constexpr std::array<std::string_view, 6> gameserverActions = {"start",   "stop",   "status",
                                                               "restart", "update", "reinstall"};

}  // namespace

Result<json::List<models::GameserverSummary>> CustomerClient::Gameservers(const Context& ctx,
                                                                          std::string_view token,
                                                                          std::int64_t limit) const {
  // The limit is given the range 1 to 200, as in Operations below.
  const QueryParams query{{"limit", boundedParam(limit, 1, 200)}};
  auto answer = getJSON<GameserverListEnvelope>(ctx, url("/api/v1/gameservers", query), token);
  if (!answer) return failWrapped("gameserver list request", answer.error());
  return std::move(answer->Gameservers);
}

Result<models::GameserverDetail> CustomerClient::Gameserver(const Context& ctx, std::string_view token,
                                                            std::string_view serverID) const {
  auto answer = getJSON<GameserverDetailEnvelope>(ctx, url(gameserverPath(serverID)), token);
  if (!answer) return failWrapped("gameserver detail request", answer.error());
  return std::move(answer->Gameserver);
}

// Reads the connection data from its own path below the server, so it is a separate request from
// the Gameserver detail and can fail on its own.
Result<models::GameserverConnection> CustomerClient::GameserverConnection(const Context& ctx,
                                                                          std::string_view token,
                                                                          std::string_view serverID) const {
  auto answer = getJSON<ConnectionEnvelope>(ctx, url(gameserverPath(serverID) + "/connection"), token);
  if (!answer) return failWrapped("gameserver connection request", answer.error());
  return std::move(answer->Connection);
}

Result<models::GameserverSummary> CustomerClient::GameserverAction(const Context& ctx, std::string_view token,
                                                                   std::string_view serverID,
                                                                   std::string_view action) const {
  // The action becomes a path word, so only the known words may pass.
  if (std::ranges::find(gameserverActions, action) == gameserverActions.end()) {
    // No request has been sent at this point. The comparison is exact, so start passes while Start
    // is refused, and the message shows the word as it was given.
    return fail("unsupported gameserver action: " + std::string(action));
  }
  // The action is a view and is turned into a string so that it can be joined to the path. The
  // action start ends the path in /start, and a failure is then labelled gameserver start request.
  const std::string target = gameserverPath(serverID) + "/" + std::string(action);
  auto answer = sendJSONDecode<ActionEnvelope>(ctx, Method::Post, url(target), token);
  if (!answer) return failWrapped("gameserver " + std::string(action) + " request", answer.error());
  // The caller gets the summary from the answer to the action, so a full GameserverDetail still
  // takes a call to Gameserver.
  return std::move(answer->Gameserver);
}

Result<models::GameserverMetricsSnapshot> CustomerClient::GameserverMetrics(const Context& ctx,
                                                                            std::string_view token,
                                                                            std::string_view serverID) const {
  auto answer =
      getJSON<models::GameserverMetricsSnapshot>(ctx, url(gameserverPath(serverID) + "/metrics"), token);
  if (!answer) return failWrapped("gameserver metrics request", answer.error());
  // There is no envelope here, so the decoded result is already what the method returns.
  return answer;
}

Result<models::GameserverMetricHistory> CustomerClient::GameserverMetricsHistory(const Context& ctx,
                                                                                 std::string_view token,
                                                                                 std::string_view serverID,
                                                                                 std::int64_t minutes) const {
  // The range is 15 to 1440 minutes, which is a quarter of an hour to one full day. The value
  // counts minutes, so a caller thinking in hours has to convert: 6 hours is 360.
  const QueryParams query{{"minutes", boundedParam(minutes, 15, 1440)}};
  auto answer = getJSON<models::GameserverMetricHistory>(
      ctx, url(gameserverPath(serverID) + "/metrics/history", query), token);
  if (!answer) return failWrapped("gameserver metrics history request", answer.error());
  return answer;
}

// Lists operations for the token as a whole; it takes no server id, so a caller interested in one
// server has to pick out its entries.
Result<json::List<models::CustomerOperation>> CustomerClient::Operations(const Context& ctx,
                                                                         std::string_view token,
                                                                         std::int64_t limit) const {
  const QueryParams query{{"limit", boundedParam(limit, 1, 200)}};
  auto answer = getJSON<OperationListEnvelope>(ctx, url("/api/v1/operations", query), token);
  if (!answer) return failWrapped("operations request", answer.error());
  return std::move(answer->Operations);
}

}  // namespace tavonix::api
