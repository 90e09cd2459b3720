/*
 * Checks reading and setting the caller's own presence: both calls use the same path and expect
 * the same decoded answer, and differ in method and request body.
 */
#include <gtest/gtest.h>

#include "support/endpoint_case.hpp"

namespace tavonix::api {
namespace {

using testing::asJSON;
using testing::EndpointCase;

// The members are wrapped in a presence object, which the client must strip. There is no activity
// here.
constexpr const char* presenceAnswer =
    R"({"presence":{"user_id":"u1","status":"online","last_seen_at":null,"updated_at":"2026-05-01T10:00:00Z"}})";
// The absent activity must come out as null, just like last_seen_at, which was sent as null.
constexpr const char* presenceResult =
    R"({"user_id":"u1","status":"online","last_seen_at":null,"activity":null,"updated_at":"2026-05-01T10:00:00Z"})";

// Only the PATCH row states a request body.
const EndpointCase presenceCases[] = {
    {.name = "PresenceMe",
     .call = [](const CustomerClient& c, const Context& ctx) { return asJSON(c.PresenceMe(ctx, "tok")); },
     .method = "GET",
     .target = "/api/v1/presence/me",
     .answer = presenceAnswer,
     .result = presenceResult,
     .errorPrefix = "presence me request"},
    {.name = "SetPresenceStatus",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.SetPresenceStatus(ctx, "tok", "online")); },
     .method = "PATCH",
     .target = "/api/v1/presence/me",
     .body = R"({"status":"online"})",
     .answer = presenceAnswer,
     .result = presenceResult,
     .errorPrefix = "presence update request"},
};

TEST(PresenceEndpointsTest, Table) {
  for (const EndpointCase& row : presenceCases) testing::runEndpointCase(row);
}

}  // namespace
}  // namespace tavonix::api
