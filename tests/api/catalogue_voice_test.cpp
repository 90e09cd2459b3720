/*
 * Checks the client's voice calls, from status, communities and channels through joining,
 * heartbeats and state changes to resuming and leaving. Most of it is a table in which each row
 * holds a call, the request it must cause, the answer to give and the decoded result; one test
 * runs the rows through runEndpointCase. The state rows come from a helper because they differ
 * only in their flags and body. A separate test covers an empty heartbeat answer, which must fail
 * where other calls accept a 204.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/endpoint_case.hpp"
#include "support/fake_server.hpp"

namespace tavonix::api {
namespace {

using testing::asJSON;
using testing::EndpointCase;

// The value has the shape the idempotency tests demand, a prefix of 8 characters and 32 lower-case
// hex digits. The join row spells it out again in its expected body, so both places must change
// together.
constexpr const char* key = "tavonix-ffeeddccbbaa99887766554433221100";

// The connection details are nested in a media object here, whereas the resume answer in the table
// nests them in rtc and calls the address url instead of server_url.
constexpr const char* joinAnswer =
    R"({"runtime_contract":"chorvane.v1","voice_session_id":"vs-1","participant_session_id":"ps-1",)"
    R"("media":{"provider":"livekit","server_url":"wss://media.example/rtc","participant_token":"pt-secret",)"
    R"("token_expires_at":"2025-03-01T10:10:00Z"},"resume_token":"rt-secret","heartbeat_interval_seconds":15})";
// Matches the answer except for heartbeat_interval_seconds, which the join result does not carry.
// The resume result in the table does keep that member.
constexpr const char* joinResult =
    R"({"runtime_contract":"chorvane.v1","voice_session_id":"vs-1","participant_session_id":"ps-1",)"
    R"("media":{"provider":"livekit","server_url":"wss://media.example/rtc","participant_token":"pt-secret",)"
    R"("token_expires_at":"2025-03-01T10:10:00Z"},"resume_token":"rt-secret"})";

// Builds a row for one combination of the two optional flags. A flag without a value must be
// missing from the body, while false must be sent: nullopt and false give {"self_deafened":false},
// and two nullopts give {}. Treating false like a missing flag would make it impossible to unmute.
// Each of these rows gets an empty 204 and expects a null result.
EndpointCase stateRow(std::string name, std::optional<bool> muted, std::optional<bool> deafened,
                      std::string body) {
  // The name and body parameters are taken by value and moved into the row, so neither may be read
  // after this statement.
  return {.name = std::move(name),
          .call =
              [muted, deafened](const CustomerClient& c, const Context& ctx) {
                return asJSON(c.ChorvaneState(ctx, "tok", "vs-1", muted, deafened));
              },
          .method = "PATCH",
          .target = "/api/v1/chorvane/voice/sessions/vs-1/state",
          .body = std::move(body),
          .answer = "",
          .status = 204,
          .result = "null",
          .errorPrefix = "chorvane state"};
}

const std::vector<EndpointCase> voiceCases = {
    {.name = "ChorvaneStatus",
     .call = [](const CustomerClient& c, const Context& ctx) { return asJSON(c.ChorvaneStatus(ctx, "tok")); },
     .method = "GET",
     .target = "/api/v1/chorvane/status",
     .answer =
         R"({"chorvane":{"enabled":true,"ready":true,"region":"eu-central",)"
         R"("stun_urls":["stun:stun.example:3478"],"turn_configured":true,"updated_at":"2025-03-01T10:00:00Z"}})",
     .result =
         R"({"enabled":true,"ready":true,"region":"eu-central","signaling_url":null,)"
         R"("stun_urls":["stun:stun.example:3478"],"turn_configured":true,"updated_at":"2025-03-01T10:00:00Z"})",
     .errorPrefix = "chorvane status request"},
    {.name = "ChorvaneCommunities",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.ChorvaneCommunities(ctx, "tok")); },
     .method = "GET",
     .target = "/api/v1/chorvane/communities",
     .answer = R"({"communities":[{"id":"c-1","name":"Inselbande","description":"","role":"owner",)"
               R"("updated_at":"2025-03-01T10:00:00Z"}],"count":1})",
     .result = R"([{"id":"c-1","name":"Inselbande","description":"","role":"owner",)"
               R"("updated_at":"2025-03-01T10:00:00Z"}])",
     .errorPrefix = "chorvane communities request"},
    {.name = "ChorvaneCommunities without the list stay absent",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.ChorvaneCommunities(ctx, "tok")); },
     .method = "GET",
     .target = "/api/v1/chorvane/communities",
     .answer = R"({"communities":null})",
     .result = "null",
     .errorPrefix = "chorvane communities request"},
    {.name = "ChorvaneChannels",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.ChorvaneChannels(ctx, "tok", "c/1 x")); },
     .method = "GET",
     .target = "/api/v1/chorvane/communities/c%2F1%20x/channels",
     .answer = R"({"channels":[{"id":"ch-1","community_id":"c/1 x","name":"Lobby","type":"voice",)"
               R"("updated_at":"2025-03-01T10:00:00Z"}],"count":1})",
     .result = R"([{"id":"ch-1","community_id":"c/1 x","name":"Lobby","type":"voice","max_members":null,)"
               R"("updated_at":"2025-03-01T10:00:00Z"}])",
     .errorPrefix = "chorvane channels request"},
    {.name = "ChorvaneJoin",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // The two flags are given as muted, then deafened. Their values differ, so swapping
           // them on the way to the body, which must hold self_muted true and self_deafened false,
           // makes the row fail.
           return asJSON(c.ChorvaneJoin(ctx, "tok", "ch-1", "desktop", true, false, key));
         },
     .method = "POST",
     .target = "/api/v1/chorvane/voice/channels/ch-1/join",
     .body = R"({"device_mode":"desktop","idempotency_key":"tavonix-ffeeddccbbaa99887766554433221100",)"
             R"("self_deafened":false,"self_muted":true})",
     .answer = joinAnswer,
     .result = joinResult,
     .errorPrefix = "chorvane join"},
    {.name = "ChorvaneParticipants normalise avatars",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.ChorvaneParticipants(ctx, "tok", "ch-1")); },
     .method = "GET",
     .target = "/api/v1/chorvane/voice/channels/ch-1/participants",
     .answer = R"({"participants":[)"
               R"({"participant_session_id":"ps-1","user_id":"u-1","avatar_url":" //cdn.example/a.png ",)"
               R"("device_role":"primary","primary":true,"self_muted":true},)"
               R"({"participant_session_id":"ps-2","user_id":"u-2","display_name":"Mara","avatar_url":"   ",)"
               R"("device_role":"secondary","server_muted":true}],"count":2})",
     .result = R"([{"participant_session_id":"ps-1","user_id":"u-1","display_name":null,)"
               R"("avatar_url":"https://cdn.example/a.png","device_role":"primary","primary":true,)"
               R"("self_muted":true,"self_deafened":false,"server_muted":false,"joined_at":"",)"
               R"("last_heartbeat_at":""},{"participant_session_id":"ps-2","user_id":"u-2",)"
               R"("display_name":"Mara","avatar_url":null,"device_role":"secondary","primary":false,)"
               R"("self_muted":false,"self_deafened":false,"server_muted":true,"joined_at":"",)"
               R"("last_heartbeat_at":""}])",
     .errorPrefix = "chorvane participants"},
    {.name = "ChorvaneParticipants without the list stay absent",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.ChorvaneParticipants(ctx, "tok", "ch-1")); },
     .method = "GET",
     .target = "/api/v1/chorvane/voice/channels/ch-1/participants",
     .answer = R"({"count":0})",
     .result = "null",
     .errorPrefix = "chorvane participants"},
    {.name = "ChorvaneHeartbeat",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.ChorvaneHeartbeat(ctx, "tok", "vs 1")); },
     .method = "POST",
     .target = "/api/v1/chorvane/voice/sessions/vs%201/heartbeat",
     .answer = R"({"next_heartbeat_in_seconds":15,"accepted":true})",
     .result = R"({"next_heartbeat_in_seconds":15})",
     .errorPrefix = "chorvane heartbeat"},
    stateRow("ChorvaneState with neither flag", std::nullopt, std::nullopt, "{}"),
    stateRow("ChorvaneState muted only", true, std::nullopt, R"({"self_muted":true})"),
    stateRow("ChorvaneState deafened only", std::nullopt, false, R"({"self_deafened":false})"),
    stateRow("ChorvaneState both", false, true, R"({"self_deafened":true,"self_muted":false})"),
    {.name = "ChorvaneResume",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.ChorvaneResume(ctx, "tok", "vs-1", "rt-secret")); },
     .method = "POST",
     .target = "/api/v1/chorvane/voice/sessions/vs-1/resume",
     .body = R"({"resume_token":"rt-secret"})",
     .answer = R"({"rtc":{"url":"wss://media.example/rtc","participant_token":"pt-2",)"
               R"("token_expires_at":"2025-03-01T10:20:00Z"},"resume_token":"rt-2",)"
               R"("heartbeat_interval_seconds":15,"orphan_timeout_seconds":60})",
     .result = R"({"rtc":{"url":"wss://media.example/rtc","participant_token":"pt-2",)"
               R"("token_expires_at":"2025-03-01T10:20:00Z"},"resume_token":"rt-2",)"
               R"("heartbeat_interval_seconds":15,"orphan_timeout_seconds":60})",
     .errorPrefix = "chorvane resume"},
    {.name = "ChorvaneLeave ignores the answer",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.ChorvaneLeave(ctx, "tok", "vs-1")); },
     .method = "POST",
     .target = "/api/v1/chorvane/voice/sessions/vs-1/leave",
     .answer = "not json",
     .result = "null",
     .errorPrefix = "chorvane leave"},
};

// The rows stand alone: session ids such as vs-1 are plain literals, and no row uses an id
// returned by an earlier one.
TEST(VoiceEndpointsTest, Table) {
  for (const EndpointCase& row : voiceCases) testing::runEndpointCase(row);
}

// A heartbeat's answer carries the next interval, so an empty one is a failure
// rather than a heartbeat due at once.
TEST(VoiceEndpointsTest, EmptyHeartbeatAnswerFailsToDecode) {
  // A 204 counts as success for the state rows above, so the failure here has to come from
  // decoding the empty body and not from the status.
  testing::FakeServer server(
      [](const testing::RecordedRequest&, httplib::Response& response) { response.status = 204; });
  const CustomerClient client(server.url());
  // The timeout bounds the wait, so a hanging call ends the test with an error instead of blocking
  // it.
  const auto answer =
      client.ChorvaneHeartbeat(Context::background().withTimeout(std::chrono::seconds(10)), "tok", "vs-1");
  // This has to be an ASSERT, since the next line reads the error and may only do so when there is
  // one.
  ASSERT_FALSE(answer);
  // The text grows from the inside out: the parser's message, then the decoding step, then the
  // same "chorvane heartbeat" prefix that the table row expects.
  EXPECT_EQ(answer.error().text(), "chorvane heartbeat: decode response: unexpected end of JSON input");
}

}  // namespace
}  // namespace tavonix::api
