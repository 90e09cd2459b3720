/*
 * Asks the platform to refresh a game server's metrics, console or logs. The three methods differ
 * only in endpoint and error label: each posts without a body, decodes the accepted flag and
 * returns it. They return no refreshed data.
 */
#include "api/customer_client.hpp"
#include "api/customer_gameserver_path.hpp"

namespace tavonix::api {
namespace {

// The refresh answers also carry the queued operation; callers only need to
// know whether the platform took the request.
struct AcceptedEnvelope {
  // Starts false, so an envelope that was never filled does not read as an acceptance.
  bool Accepted = false;
};

}  // namespace
}  // namespace tavonix::api

namespace tavonix::json {

template <>
inline const auto recordOf<api::AcceptedEnvelope> =
    record<api::AcceptedEnvelope>("acceptedEnvelope", field("accepted", &api::AcceptedEnvelope::Accepted));

}  // namespace tavonix::json

namespace tavonix::api {

// There are three outcomes: an error, accepted, and answered but not accepted. Callers therefore
// have to check the result first and then the bool inside it, because a successful call can still
// hold false.
Result<bool> CustomerClient::RefreshGameserverMetrics(const Context& ctx, std::string_view token,
                                                      std::string_view serverID) const {
  auto answer = sendJSONDecode<AcceptedEnvelope>(ctx, Method::Post,
                                                 url(gameserverPath(serverID) + "/metrics/refresh"), token);
  if (!answer) return failWrapped("gameserver metrics refresh", answer.error());
  // Reading the flag is valid only after the error check above has passed.
  return answer->Accepted;
}

Result<bool> CustomerClient::RefreshGameserverConsole(const Context& ctx, std::string_view token,
                                                      std::string_view serverID) const {
  auto answer = sendJSONDecode<AcceptedEnvelope>(ctx, Method::Post,
                                                 url(gameserverPath(serverID) + "/console/refresh"), token);
  if (!answer) return failWrapped("gameserver console refresh", answer.error());
  return answer->Accepted;
}

Result<bool> CustomerClient::RefreshGameserverLogs(const Context& ctx, std::string_view token,
                                                   std::string_view serverID) const {
  auto answer = sendJSONDecode<AcceptedEnvelope>(ctx, Method::Post,
                                                 url(gameserverPath(serverID) + "/logs/refresh"), token);
  if (!answer) return failWrapped("gameserver logs refresh", answer.error());
  return answer->Accepted;
}

}  // namespace tavonix::api
