/*
 * Offers two ways to follow realtime state: a snapshot fetched in one request, and a wait on an
 * event stream that returns the first signal. The wait feeds body chunks to an SSEReader and stops
 * once the reader has an outcome. A sequence number passed as after links successive waits, so a
 * caller can hand the one from the last signal to the next call.
 */
#include <string>
#include <utility>

#include "api/api_error.hpp"
#include "api/customer_client.hpp"
#include "api/sse_reader.hpp"

namespace tavonix::api {
namespace {

struct SnapshotEnvelope {
  models::RealtimeSnapshot Snapshot;
};

}  // namespace
}  // namespace tavonix::api

namespace tavonix::json {

template <>
inline const auto recordOf<api::SnapshotEnvelope> =
    record<api::SnapshotEnvelope>("snapshotEnvelope", field("snapshot", &api::SnapshotEnvelope::Snapshot));

}  // namespace tavonix::json

namespace tavonix::api {

Result<models::RealtimeSnapshot> CustomerClient::RealtimeSnapshot(const Context& ctx,
                                                                  std::string_view token) const {
  auto answer = getJSON<SnapshotEnvelope>(ctx, url("/api/v1/realtime/snapshot"), token);
  if (!answer) return failWrapped("realtime snapshot request", answer.error());
  models::RealtimeSnapshot& snapshot = answer->Snapshot;
  // The friend list may be unset, so it is tested before the loop. The loop takes references
  // because the avatar addresses are rewritten in place.
  if (snapshot.Friends) {
    for (models::FriendSummary& friendSummary : *snapshot.Friends) {
      friendSummary.AvatarURL = normalisePublicURL(friendSummary.AvatarURL);
    }
  }
  return std::move(snapshot);
}

Result<models::RealtimeSignal> CustomerClient::WaitRealtimeSignal(const Context& ctx, std::string_view token,
                                                                  std::int64_t after) const {
  // Zero or a negative value means there is no earlier position, so the parameter is left out; 42
  // gives after=42.
  const std::string target = after > 0 ? url("/api/v1/realtime/stream", {{"after", std::to_string(after)}})
                                       : url("/api/v1/realtime/stream");
  const http::Request request{"GET",
                              target,
                              {{"Authorization", "Bearer " + std::string(token)},
                               {"Accept", "text/event-stream"},
                               {"Cache-Control", "no-cache"}},
                              std::nullopt};

  SSEReader reader(after);
  // Stays 0 until a response head arrives, which later tells a failed connection from a stream
  // that broke midway.
  int status = 0;
  std::string errorBody;
  const auto onHead = [&](const http::ResponseHead& head) {
    status = head.status;
    return true;
  };
  const auto onBody = [&](std::string_view chunk) {
    if (status / 100 == 2) return reader.feed(chunk);
    // Takes only what still fits: with 100 bytes of room, a 300-byte chunk adds 100 and the return
    // below stops the read. As reading ends when the limit is reached, the subtraction cannot go
    // below zero.
    errorBody.append(chunk.substr(0, errorBodyLimit - errorBody.size()));
    return errorBody.size() < errorBodyLimit;
  };
  // The wait may take as long as the caller allows; the pool is still shared.
  const http::HttpClient streaming = http_.withOptions({.exchangeLimit = std::nullopt});
  auto head = streaming.stream(ctx, request, onBody, onHead);
  // An error answer is judged by what arrived of its body, even when the
  // rest failed to come.
  if (status != 0 && status / 100 != 2) return fail(decodeAPIError(status, errorBody));
  if (!head) {
    if (status == 0) return fail(head.error());
    return failWrapped("realtime stream read", head.error());
  }
  auto signal = reader.result();
  // The ended-stream error is returned bare so that callers can still match it with same(); other
  // reader errors get the prefix.
  if (!signal && !signal.error().same(sseStreamEndedError())) {
    return failWrapped("realtime stream read", signal.error());
  }
  return signal;
}

}  // namespace tavonix::api
