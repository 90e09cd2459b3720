/*
 * Checks FriendService for what it refuses locally, what it sends, and what it reports to the
 * notification side. The tables hold calls as functions from a service to a JSON result, with
 * asValue bringing the differing return types together. A loop builds a fresh Fixture per row, so
 * requests, token count and notices start empty. Together the tests pin one order: local checks,
 * token, request, and after a success the toast and then the wake.
 */
#include "services/friend_service.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "api/api_error.hpp"
#include "core/json/record.hpp"
#include "support/customer_fake.hpp"

namespace tavonix::services {
namespace {

using testing::Answer;
using testing::Answers;

// What the service told the notification side, in order.
struct RecordingNotices final : FriendRequestNotices {
  // Both kinds of call share one list, so that their order can be compared: "toast:Tom" before
  // "wake".
  std::vector<std::string> calls;
  void NotifyFriendRequestSent(std::string_view displayName) override {
    // Copied into a string, because the view need not stay valid after the call.
    calls.push_back("toast:" + std::string(displayName));
  }
  void Wake() override { calls.emplace_back("wake"); }
};

// Adds recorded notices to the shared customer fake. The service gets a pointer to them, so the
// fixture must outlive it.
struct Fixture : testing::CustomerFake {
  using CustomerFake::CustomerFake;
  RecordingNotices notices;
  FriendService service() { return FriendService(tokens(), client(), &notices); }
};

using Call = std::function<Result<json::Value>(const FriendService&)>;

// Turns a typed result into JSON and keeps the error as it is, which lets one table mix operations
// with different results.
template <class T>
Result<json::Value> asValue(Result<T> result) {
  if (!result) return fail(result.error());
  return json::toValue(*result);
}
// For operations that succeed without a value. Success becomes null, which the tables expect as
// the text "null".
Result<json::Value> asValue(Status status) {
  if (!status) return fail(status.error());
  return json::Value();
}

// A whole page with count and direction around the list; the service is expected to return the
// list alone.
const Answer requestsPage{
    200, R"({"requests":[{"friendship_id":"fr_1","user":{"user_id":"usr_mia","display_name":"Mia"},)"
         R"("status":"pending","direction":"incoming"}],"count":1,"direction":"incoming"})"};
// The answer carries the new request, yet sending reports no value: its rows expect "null".
const Answer created{201, R"({"request":{"friendship_id":"fr_9","user":{"user_id":"usr_tom"},)"
                          R"("status":"pending","direction":"outgoing"}})"};
const Answer noContent{204, ""};
// Used where a request must reach the server and be turned down there.
const Answer refused{409, R"({"error":{"code":"FRIEND_REQUEST_EXISTS","message":"exists"}})"};

TEST(FriendServiceTest, LocalChecksComeBeforeTheToken) {
  struct Case {
    const char* name;
    Call call;
    const char* error;
  };
  // Arguments are trimmed before they are judged, so blanks count as empty. The second search is
  // one letter of two bytes between blanks: it is too short because length is counted in
  // characters, not bytes. An unknown or blank direction is refused and not replaced by a default.
  const Case cases[] = {
      {"one letter", [](auto& s) { return asValue(s.Search("a")); }, "SEARCH_QUERY_TOO_SHORT"},
      {"one letter in blanks", [](auto& s) { return asValue(s.Search("  \xC3\xA4\t ")); },
       "SEARCH_QUERY_TOO_SHORT"},
      {"other direction", [](auto& s) { return asValue(s.Requests("sideways")); },
       "FRIEND_REQUEST_DIRECTION_INVALID"},
      {"empty direction", [](auto& s) { return asValue(s.Requests(" ")); },
       "FRIEND_REQUEST_DIRECTION_INVALID"},
      {"send to blank", [](auto& s) { return asValue(s.SendRequest(" \n", "Mia")); }, "USER_ID_REQUIRED"},
      {"block blank", [](auto& s) { return asValue(s.Block("")); }, "USER_ID_REQUIRED"},
      {"accept blank", [](auto& s) { return asValue(s.AcceptRequest(" ")); }, "FRIENDSHIP_ID_REQUIRED"},
      {"delete blank", [](auto& s) { return asValue(s.DeleteRequest("\t")); }, "FRIENDSHIP_ID_REQUIRED"},
      {"remove blank", [](auto& s) { return asValue(s.Remove("")); }, "FRIENDSHIP_ID_REQUIRED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(testing::Answers{});
    const auto result = c.call(f.service());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().text(), c.error);
    // The order matters to a signed-out user too, who gets the argument error and not a token
    // error.
    EXPECT_EQ(f.tokenRequests, 0);
    EXPECT_TRUE(f.api.requests().empty());
    EXPECT_TRUE(f.notices.calls.empty());
  }
}

TEST(FriendServiceTest, SendsTheTrimmedArgumentsAndWakesAfterRequestChanges) {
  struct Case {
    const char* name;
    Call call;
    // Method and target in one string. It serves as the key of the prepared answer and as the
    // request expected in the end.
    std::string request;
    Answer answer;
    std::string result;
    std::vector<std::string> notices;
    // Left empty, the body is not compared.
    std::string body = "";
  };
  // Sending gives a toast and a wake, accepting and declining a wake alone, and the other
  // operations nothing. An empty display name is handed on as it is and does not suppress the
  // toast. Search text is trimmed and then percent-encoded by byte, so the umlaut becomes %C3%A4.
  // A direction is also lowered: "  InComing " is sent as "incoming".
  const Case cases[] = {
      {"list",
       [](auto& s) { return asValue(s.List()); },
       "GET /api/v1/friends?limit=200",
       {200, R"({"friends":[],"count":0})"},
       "[]",
       {}},
      // Two code points of three bytes, one of them an umlaut.
      {"search",
       [](auto& s) { return asValue(s.Search(" \xC3\xA4x ")); },
       "GET /api/v1/users/search?limit=30&q=%C3%A4x",
       {200, R"({"users":[{"user_id":"usr_mia"}]})"},
       R"([{"user_id":"usr_mia","username":null,"display_name":null,"avatar_url":null}])",
       {}},
      {"incoming, written loosely",
       [](auto& s) { return asValue(s.Requests("  InComing ")); },
       "GET /api/v1/friends/requests?direction=incoming&limit=200",
       requestsPage,
       R"([{"friendship_id":"fr_1","user":{"user_id":"usr_mia","username":null,"display_name":"Mia",)"
       R"("avatar_url":null},"status":"pending","direction":"incoming","created_at":"","accepted_at":null}])",
       {}},
      {"send",
       [](auto& s) { return asValue(s.SendRequest(" usr_tom ", "Tom")); },
       "POST /api/v1/friends/requests",
       created,
       "null",
       {"toast:Tom", "wake"},
       R"({"user_id":"usr_tom"})"},
      {"send without a name",
       [](auto& s) { return asValue(s.SendRequest("usr_tom", "")); },
       "POST /api/v1/friends/requests",
       created,
       "null",
       {"toast:", "wake"}},
      {"accept",
       [](auto& s) { return asValue(s.AcceptRequest(" fr_1 ")); },
       "POST /api/v1/friends/requests/fr_1/accept",
       noContent,
       "null",
       {"wake"}},
      {"decline",
       [](auto& s) { return asValue(s.DeleteRequest("fr_1")); },
       "DELETE /api/v1/friends/requests/fr_1",
       noContent,
       "null",
       {"wake"}},
      {"remove",
       [](auto& s) { return asValue(s.Remove("fr_2")); },
       "DELETE /api/v1/friends/fr_2",
       noContent,
       "null",
       {}},
      {"block",
       [](auto& s) { return asValue(s.Block(" usr_tom")); },
       "POST /api/v1/users/usr_tom/block",
       noContent,
       "null",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f({{c.request, c.answer}});
    const auto result = c.call(f.service());
    ASSERT_TRUE(result) << result.error().text();
    EXPECT_EQ(json::write(*result), c.result);
    // Comparing the whole list also rules out additional requests, such as reading the list again
    // after a change.
    EXPECT_EQ(f.sent(), std::vector<std::string>{c.request});
    EXPECT_EQ(f.api.requests().at(0).header("Authorization"), "Bearer tok");
    EXPECT_EQ(f.notices.calls, c.notices);
    if (!c.body.empty()) {
      EXPECT_EQ(f.api.requests().at(0).body, c.body);
    }
  }
}

// Covers the three operations that notify on success; here the local checks pass and the server
// refuses.
TEST(FriendServiceTest, FailuresNeitherToastNorWake) {
  struct Case {
    const char* name;
    Call call;
  };
  const Case cases[] = {
      {"send", [](auto& s) { return asValue(s.SendRequest("usr_tom", "Tom")); }},
      {"accept", [](auto& s) { return asValue(s.AcceptRequest("fr_1")); }},
      {"decline", [](auto& s) { return asValue(s.DeleteRequest("fr_1")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No request has a prepared answer of its own, so the refusal answers whatever is sent.
    Fixture f({}, refused);
    const auto result = c.call(f.service());
    ASSERT_FALSE(result);
    // Asks for the code and not the full text, so a prefix in the message would not matter. It
    // also shows that the server's code stays recognisable to callers.
    EXPECT_TRUE(api::IsAPIErrorCode(result.error(), {"FRIEND_REQUEST_EXISTS"})) << result.error().text();
    EXPECT_TRUE(f.notices.calls.empty());
  }
}

TEST(FriendServiceTest, TheTokenErrorIsReturnedUnchanged) {
  Fixture f(testing::Answers{});
  // Set after construction, which works as long as it happens before the service asks for the
  // token.
  f.token = fail("AUTH_REQUIRED");
  const auto result = f.service().SendRequest("usr_tom", "Tom");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().text(), "AUTH_REQUIRED");
  EXPECT_TRUE(f.api.requests().empty());
  EXPECT_TRUE(f.notices.calls.empty());
}

TEST(FriendServiceTest, WorksWithoutANotificationService) {
  Fixture f({{"POST /api/v1/friends/requests", created}});
  // A null notification side is allowed. The request must succeed for this to mean anything,
  // because failures do not reach the notices in the first place.
  const auto sent = FriendService(f.tokens(), f.client(), nullptr).SendRequest("usr_tom", "Tom");
  EXPECT_TRUE(sent) << sent.error().text();
}

}  // namespace
}  // namespace tavonix::services
