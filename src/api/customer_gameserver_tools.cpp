/*
 * Covers a game server's console, logs and mods. Snapshots and lists are decoded straight into
 * their models, while a console command and the mod changes answer through envelopes that are
 * unwrapped before returning. The methods that change something take an idempotency key from the
 * caller and send it in the JSON body. Log downloads bypass JSON decoding and return a binary
 * payload.
 */
#include <string>

#include "api/customer_client.hpp"
#include "api/customer_gameserver_path.hpp"
#include "api/query_bounds.hpp"

namespace tavonix::api {
namespace {

// A null operation leaves the empty record, which is what callers get then.
struct OperationEnvelope {
  models::CustomerOperation Operation;
};

// One envelope covers enable, disable and delete. The flags start false, so a flag that decoding
// does not set has a defined value.
struct ModEnvelope {
  models::GameserverMod Mod;
  bool Enabled = false;
  bool Disabled = false;
  bool Deleted = false;
};

}  // namespace
}  // namespace tavonix::api

namespace tavonix::json {

// Each specialisation must be visible before a method below first uses its envelope.
template <>
inline const auto recordOf<api::OperationEnvelope> = record<api::OperationEnvelope>(
    "operationEnvelope", field("operation", &api::OperationEnvelope::Operation));

template <>
inline const auto recordOf<api::ModEnvelope> = record<api::ModEnvelope>(
    "gameserverModEnvelope", field("mod", &api::ModEnvelope::Mod),
    field("enabled", &api::ModEnvelope::Enabled), field("disabled", &api::ModEnvelope::Disabled),
    field("deleted", &api::ModEnvelope::Deleted));

}  // namespace tavonix::json

namespace tavonix::api {
namespace {

// The mod ID is escaped as one path segment, so it is passed raw. Server "7" and mod "12" give
// "/api/v1/gameservers/7/mods/12", to which the enable and disable calls append their action.
std::string modPath(std::string_view serverID, std::string_view modID) {
  return gameserverPath(serverID) + "/mods/" + escapePathSegment(modID);
}

}  // namespace

Result<models::GameserverConsoleSnapshot> CustomerClient::GameserverConsole(const Context& ctx,
                                                                            std::string_view token,
                                                                            std::string_view serverID) const {
  auto answer =
      getJSON<models::GameserverConsoleSnapshot>(ctx, url(gameserverPath(serverID) + "/console"), token);
  if (!answer) return failWrapped("gameserver console request", answer.error());
  return answer;
}

Result<models::CustomerOperation> CustomerClient::SendGameserverConsoleCommand(
    const Context& ctx, std::string_view token, std::string_view serverID, std::string_view command,
    std::string_view idempotencyKey) const {
  // The command is a JSON value in the body, so it needs no URL escaping.
  const Body body{{"command", command}, {"idempotency_key", idempotencyKey}};
  auto answer = sendJSONDecode<OperationEnvelope>(
      ctx, Method::Post, url(gameserverPath(serverID) + "/console/commands"), token, body);
  if (!answer) return failWrapped("gameserver console command", answer.error());
  // Returns the operation record from the answer and not any console output. A caller may receive
  // an empty record even on success, so it should not assume that the fields are filled.
  return std::move(answer->Operation);
}

Result<models::GameserverLogs> CustomerClient::GameserverLogs(const Context& ctx, std::string_view token,
                                                              std::string_view serverID,
                                                              std::int64_t lines) const {
  // The line count goes through boundedParam with 20 and 500 as its bounds, a different range from
  // the list limits used elsewhere.
  const QueryParams query{{"lines", boundedParam(lines, 20, 500)}};
  auto answer = getJSON<models::GameserverLogs>(ctx, url(gameserverPath(serverID) + "/logs", query), token);
  if (!answer) return failWrapped("gameserver logs request", answer.error());
  return answer;
}

Result<BinaryPayload> CustomerClient::DownloadGameserverLogs(const Context& ctx, std::string_view token,
                                                             std::string_view serverID) const {
  // This call takes no line count, so the bounds of the snapshot request above do not apply to it.
  return getBinary(ctx, url(gameserverPath(serverID) + "/logs/download"), token);
}

Result<models::GameserverMods> CustomerClient::GameserverMods(const Context& ctx, std::string_view token,
                                                              std::string_view serverID) const {
  auto answer = getJSON<models::GameserverMods>(ctx, url(gameserverPath(serverID) + "/mods"), token);
  if (!answer) return failWrapped("gameserver mods request", answer.error());
  return answer;
}

Result<models::GameserverMod> CustomerClient::SetGameserverModEnabled(const Context& ctx,
                                                                      std::string_view token,
                                                                      std::string_view serverID,
                                                                      std::string_view modID, bool enabled,
                                                                      std::string_view idempotencyKey) const {
  // The same word picks the endpoint and completes the error label, which keeps the two in step.
  // With enabled false, the URL ends in "/disable" and a failure is labelled "gameserver mod
  // disable".
  const std::string action = enabled ? "enable" : "disable";
  const Body body{{"idempotency_key", idempotencyKey}};
  auto answer = sendJSONDecode<ModEnvelope>(ctx, Method::Post, url(modPath(serverID, modID) + "/" + action),
                                            token, body);
  if (!answer) return failWrapped("gameserver mod " + action, answer.error());
  return std::move(answer->Mod);
}

Status CustomerClient::DeleteGameserverMod(const Context& ctx, std::string_view token,
                                           std::string_view serverID, std::string_view modID,
                                           std::string_view idempotencyKey) const {
  const Body body{{"idempotency_key", idempotencyKey}};
  // This Delete request carries a body, because the idempotency key travels there. The decoded mod
  // record is dropped and only the status is returned.
  auto answer = sendJSONDecode<ModEnvelope>(ctx, Method::Delete, url(modPath(serverID, modID)), token, body);
  if (!answer) return failWrapped("delete gameserver mod", answer.error());
  return {};
}

}  // namespace tavonix::api
