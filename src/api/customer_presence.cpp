/*
 * Reads and updates the customer's own presence through a single path, using GET to fetch it and
 * PATCH to change it, with both answers unpacked from the same envelope.
 */
#include "api/customer_client.hpp"

namespace tavonix::api {
namespace {

struct PresenceEnvelope {
  models::Presence Presence;
};

}  // namespace
}  // namespace tavonix::api

namespace tavonix::json {

template <>
inline const auto recordOf<api::PresenceEnvelope> =
    record<api::PresenceEnvelope>("presenceEnvelope", field("presence", &api::PresenceEnvelope::Presence));

}  // namespace tavonix::json

namespace tavonix::api {

Result<models::Presence> CustomerClient::PresenceMe(const Context& ctx, std::string_view token) const {
  auto answer = getJSON<PresenceEnvelope>(ctx, url("/api/v1/presence/me"), token);
  if (!answer) return failWrapped("presence me request", answer.error());
  return std::move(answer->Presence);
}

Result<models::Presence> CustomerClient::SetPresenceStatus(const Context& ctx, std::string_view token,
                                                           std::string_view status) const {
  // The body names only the status. Because the answer is decoded as a full presence, the caller
  // gets the state after the change without calling PresenceMe again.
  auto answer = sendJSONDecode<PresenceEnvelope>(ctx, Method::Patch, url("/api/v1/presence/me"), token,
                                                 Body{{"status", json::Value(std::string(status))}});
  if (!answer) return failWrapped("presence update request", answer.error());
  return std::move(answer->Presence);
}

}  // namespace tavonix::api
