/*
 * Exercises the friend list, friend request, user search and blocking calls of CustomerClient
 * against prepared answers. The friendsCases table pairs a call with the method, target and body
 * it should send, the answer it gets and the JSON its result should become, and one test walks the
 * table. The fixture tests take what a table row doesn't express: a direction refused before
 * sending, answers refused as a whole, and FriendRequestCounts, which makes two requests in a
 * fixed order. Both halves build their friend requests from the same two JSON templates, with the
 * direction filled in by withDirection.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/endpoint_case.hpp"
#include "support/fake_server.hpp"

namespace tavonix::api {
namespace {

using testing::asJSON;
using testing::EndpointCase;
using testing::FakeServer;
using testing::RecordedRequest;

// A friend request as the server sends it. The avatar address has no scheme and has spaces around
// it, and display_name and accepted_at are missing, so one template covers trimming, adding the
// scheme and filling in absent members. The %s is a plain marker for withDirection, not a printf
// format, and should occur once because only the first one is replaced.
constexpr const char* requestAnswer =
    R"({"friendship_id":"f1","user":{"user_id":"u2","username":"trinity","avatar_url":" //cdn.example/u2.png "},)"
    R"("status":"pending","direction":"%s","created_at":"2026-05-01T10:00:00Z"})";
constexpr const char* requestResult =
    R"({"friendship_id":"f1","user":{"user_id":"u2","username":"trinity","display_name":null,)"
    R"("avatar_url":"https://cdn.example/u2.png"},"status":"pending","direction":"%s",)"
    R"("created_at":"2026-05-01T10:00:00Z","accepted_at":null})";

// The request templates above with the direction filled in.
std::string withDirection(std::string text, std::string_view direction) {
  // The 2 is the length of the marker, so "direction":"%s" with incoming becomes
  // "direction":"incoming". A text without the marker makes find return npos, and replace then
  // throws std::out_of_range. Because text is a by-value copy, the templates can be filled again
  // with another direction.
  return text.replace(text.find("%s"), 2, direction);
}

// Builds the call without making it, so that a table row can store it and the client and context
// can be supplied later. The limit is captured by value because the parameter is gone by then.
auto friends(std::int64_t limit) {
  return
      [limit](const CustomerClient& c, const Context& ctx) { return asJSON(c.Friends(ctx, "tok", limit)); };
}

// The direction is captured as an owned string, since the returned call outlives this function.
// Besides the table, RejectsTheWholePage uses it to make the same request against bad answers.
auto friendRequests(std::string direction, std::int64_t limit) {
  return [direction, limit](const CustomerClient& c, const Context& ctx) {
    return asJSON(c.FriendRequests(ctx, "tok", direction, limit));
  };
}

// Shared by the table row and by the test that refuses bad answers. It has to stay above
// friendsCases: objects at namespace scope are initialised in the order of their definition, and
// the table reads this one while it is being built.
const testing::EndpointCall sendFriendRequest = [](const CustomerClient& c, const Context& ctx) {
  return asJSON(c.SendFriendRequest(ctx, "tok", "u2"));
};

// In the first row f1 has user_id "old" beside a nested user with "u2", and "u2" is expected, so
// the nested user wins; f2 has only flat members, and its blank avatar becomes null. Limits are
// clamped rather than refused: 0 becomes 1, 1000 becomes 200, and a search limit of 80 becomes 50.
// A missing list gives null, an empty one []. The count is passed through, as with 3 for a page
// holding one request. In "f/1 x" the slash is escaped too, otherwise it would split the path
// segment.
const EndpointCase friendsCases[] = {
    {.name = "Friends with nested and flat users, avatars normalised",
     .call = friends(50),
     .method = "GET",
     .target = "/api/v1/friends?limit=50",
     .answer =
         R"({"friends":[{"friendship_id":"f1","user_id":"old","user":{"user_id":"u2","avatar_url":"//cdn.example/u2.png"},)"
         R"("status":"accepted","created_at":"t1"},{"friendship_id":"f2","user_id":"u3","avatar_url":"  ",)"
         R"("status":"accepted","created_at":"t2"}],"count":2})",
     .result =
         R"([{"friendship_id":"f1","user_id":"u2","username":null,"display_name":null,)"
         R"("avatar_url":"https://cdn.example/u2.png","status":"accepted","presence":null,"created_at":"t1",)"
         R"("accepted_at":null},{"friendship_id":"f2","user_id":"u3","username":null,"display_name":null,)"
         R"("avatar_url":null,"status":"accepted","presence":null,"created_at":"t2","accepted_at":null}])",
     .errorPrefix = "friends request"},
    {.name = "Friends clamps 0 to 1 and keeps an absent list absent",
     .call = friends(0),
     .method = "GET",
     .target = "/api/v1/friends?limit=1",
     .answer = R"({"count":0})",
     .result = "null",
     .errorPrefix = "friends request"},
    {.name = "Friends clamps 1000 to 200",
     .call = friends(1000),
     .method = "GET",
     .target = "/api/v1/friends?limit=200",
     .answer = R"({"friends":[]})",
     .result = "[]",
     .errorPrefix = "friends request"},
    {.name = "SearchUsers sends limit first, clamped to 50, and the words joined by a plus",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.SearchUsers(ctx, "tok", "max mustermann", 80)); },
     .method = "GET",
     .target = "/api/v1/users/search?limit=50&q=max+mustermann",
     .answer = R"({"users":[{"user_id":"u2","display_name":"Max","avatar_url":" //cdn.example/m.png"}]})",
     .result =
         R"([{"user_id":"u2","username":null,"display_name":"Max","avatar_url":"https://cdn.example/m.png"}])",
     .errorPrefix = "user search request"},
    {.name = "FriendRequests incoming accepts an answer without direction",
     .call = friendRequests("incoming", 0),
     .method = "GET",
     .target = "/api/v1/friends/requests?direction=incoming&limit=1",
     .answer = R"({"requests":[)" + withDirection(requestAnswer, "incoming") + R"(],"count":3})",
     .result = R"({"requests":[)" + withDirection(requestResult, "incoming") +
               R"(],"count":3,"direction":"incoming"})",
     .errorPrefix = "friend requests (incoming)"},
    {.name = "FriendRequests outgoing",
     .call = friendRequests("outgoing", 500),
     .method = "GET",
     .target = "/api/v1/friends/requests?direction=outgoing&limit=200",
     .answer = R"({"requests":[)" + withDirection(requestAnswer, "outgoing") +
               R"(],"count":1,"direction":"outgoing"})",
     .result = R"({"requests":[)" + withDirection(requestResult, "outgoing") +
               R"(],"count":1,"direction":"outgoing"})",
     .errorPrefix = "friend requests (outgoing)"},
    {.name = "SendFriendRequest",
     .call = sendFriendRequest,
     .method = "POST",
     .target = "/api/v1/friends/requests",
     .body = R"({"user_id":"u2"})",
     .answer = R"({"request":)" + withDirection(requestAnswer, "outgoing") + "}",
     .status = 201,
     .result = withDirection(requestResult, "outgoing"),
     .errorPrefix = "send friend request"},
    {.name = "AcceptFriendRequest escapes the id",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.AcceptFriendRequest(ctx, "tok", "f/1 x")); },
     .method = "POST",
     .target = "/api/v1/friends/requests/f%2F1%20x/accept",
     .answer = "",
     .status = 204,
     .result = "null",
     .errorPrefix = "accept friend request"},
    {.name = "DeleteFriendRequest",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.DeleteFriendRequest(ctx, "tok", "f1")); },
     .method = "DELETE",
     .target = "/api/v1/friends/requests/f1",
     .answer = "",
     .status = 204,
     .result = "null",
     .errorPrefix = "delete friend request"},
    {.name = "RemoveFriend",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.RemoveFriend(ctx, "tok", "f1")); },
     .method = "DELETE",
     .target = "/api/v1/friends/f1",
     .result = "null",
     .errorPrefix = "remove friend"},
    {.name = "BlockUser",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.BlockUser(ctx, "tok", "u2")); },
     .method = "POST",
     .target = "/api/v1/users/u2/block",
     .answer = "",
     .status = 204,
     .result = "null",
     .errorPrefix = "block user"},
};

TEST(FriendsEndpointsTest, Table) {
  // A row added to friendsCases is run without touching this test.
  for (const EndpointCase& row : friendsCases) testing::runEndpointCase(row);
}

class FriendRequestChecksTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so the ten seconds start afresh every
  // time. Within one test they are shared by the calls that are given ctx; callAnswered isn't
  // given it.
  Context ctx = Context::background().withTimeout(std::chrono::seconds(10));
};

TEST_F(FriendRequestChecksTest, InvalidDirectionSendsNothing) {
  // The direction has to match exactly, so a capital letter is enough to be refused, and so is an
  // empty string. The last case holds a quote, a backslash, a line feed and the byte 1, which the
  // message shows as escapes; the raw string spells those escapes out literally.
  const std::pair<std::string, std::string> cases[] = {
      {"Incoming", R"(friend requests: invalid direction "Incoming")"},
      {"", R"(friend requests: invalid direction "")"},
      {"in\"\\\n\x01", R"(friend requests: invalid direction "in\"\\\n\x01")"},
  };
  // One server serves the whole loop, so its record of requests covers all three calls when it is
  // checked at the end.
  FakeServer server;
  const CustomerClient client(server.url());
  for (const auto& [direction, expected] : cases) {
    // The limit of 10 and the token are ordinary values, which leaves the direction as the reason
    // for the failure.
    const auto page = client.FriendRequests(ctx, "tok", direction, 10);
    ASSERT_FALSE(page);
    EXPECT_EQ(page.error().text(), expected);
  }
  // The error texts alone would not show when the check happens. An empty record does: the
  // direction is refused before a request goes out.
  EXPECT_TRUE(server.requests().empty());
}

struct AnswerCheckCase {
  std::string name;
  std::string answer;
  // The complete error text, compared for equality, so the prefix with the direction counts as
  // well.
  std::string expected;
};

TEST_F(FriendRequestChecksTest, RejectsTheWholePage) {
  // The same request that the table accepts. Placed first in the last case, it shows that one bad
  // item behind a good one fails the page and that the good one isn't returned by itself.
  const std::string good = withDirection(requestAnswer, "incoming");
  // The answers are valid JSON, so it is the checks on their content that fail. The case with
  // status "accepted" and direction "outgoing" is wrong twice and fixes the order: the status is
  // reported, not the direction. An item must state its direction, whereas the page itself may
  // leave it out, as a table row shows. "Pending" is refused because the status is compared with
  // its case.
  const AnswerCheckCase cases[] = {
      {"answer for the other direction", R"({"requests":[],"count":0,"direction":"outgoing"})",
       "friend requests (incoming): response direction mismatch"},
      {"negative count", R"({"requests":[],"count":-1})",
       "friend requests (incoming): invalid negative count"},
      {"request without friendship id",
       R"({"requests":[{"user":{"user_id":"u2"},"status":"pending","direction":"incoming"}],"count":1})",
       "friend requests (incoming): incomplete request identity"},
      {"request without user id",
       R"({"requests":[{"friendship_id":"f1","user":{},"status":"pending","direction":"incoming"}],"count":1})",
       "friend requests (incoming): incomplete request identity"},
      {"status checked before direction",
       R"({"requests":[{"friendship_id":"f1","user":{"user_id":"u2"},"status":"accepted","direction":"outgoing"}]})",
       R"(friend requests (incoming): unexpected status "accepted")"},
      {"request without direction",
       R"({"requests":[{"friendship_id":"f1","user":{"user_id":"u2"},"status":"pending"}],"count":1})",
       "friend requests (incoming): item direction mismatch"},
      {"a bad request after a good one",
       R"({"requests":[)" + good +
           R"(,{"friendship_id":"f2","user":{"user_id":"u3"},"status":"Pending","direction":"incoming"}]})",
       R"(friend requests (incoming): unexpected status "Pending")"},
  };
  for (const AnswerCheckCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Status 200 keeps HTTP errors out of the picture, and asking for incoming requests makes
    // "outgoing" the wrong direction in these answers.
    const auto page = testing::callAnswered(friendRequests("incoming", 10), 200, row.answer);
    ASSERT_FALSE(page);
    EXPECT_EQ(page.error().text(), row.expected);
    // Decoding succeeded and only the content was refused, so there is no underlying error to
    // attach.
    EXPECT_EQ(page.error().cause(), nullptr);
  }
}

TEST_F(FriendRequestChecksTest, CountsAreTheAnswersCountsFromTwoSingleItemPages) {
  FakeServer server([](const RecordedRequest& request, httplib::Response& response) {
    // One handler answers both requests and tells them apart by the query; a query without
    // direction=incoming gets the outgoing page.
    const bool incoming = request.query.find("direction=incoming") != std::string::npos;
    const std::string direction = incoming ? "incoming" : "outgoing";
    // Each page lists a single request but claims a count of 7 or 2. Counting the items would give
    // 1 and 1, so the expected numbers can only come from the count member, and their difference
    // would reveal swapped directions.
    response.set_content(R"({"requests":[)" + withDirection(requestAnswer, direction) + R"(],"count":)" +
                             (incoming ? "7" : "2") + "}",
                         "application/json");
  });
  const CustomerClient client(server.url());

  const auto counts = client.FriendRequestCounts(ctx, "tok");

  // The error text is streamed only when the assertion fails, so error() isn't called on a
  // successful result.
  ASSERT_TRUE(counts) << counts.error().text();
  EXPECT_EQ(counts->Incoming, 7);
  EXPECT_EQ(counts->Outgoing, 2);
  const auto requests = server.requests();
  // Checked as an assertion because the lines below index both elements.
  ASSERT_EQ(requests.size(), 2u);
  // Incoming is asked for first. The tests below depend on that order, and a limit of 1 is enough
  // because only the count is used.
  EXPECT_EQ(requests[0].target, "/api/v1/friends/requests?direction=incoming&limit=1");
  EXPECT_EQ(requests[1].target, "/api/v1/friends/requests?direction=outgoing&limit=1");
}

TEST_F(FriendRequestChecksTest, CountsStopAtTheFirstFailure) {
  // Every request gets a page marked outgoing. That is wrong for the first request, which asks for
  // incoming, but would be right for the second.
  FakeServer server([](const RecordedRequest&, httplib::Response& response) {
    response.set_content(R"({"requests":[],"count":1,"direction":"outgoing"})", "application/json");
  });
  const CustomerClient client(server.url());

  const auto counts = client.FriendRequestCounts(ctx, "tok");

  ASSERT_FALSE(counts);
  EXPECT_EQ(counts.error().text(), "friend requests (incoming): response direction mismatch");
  // A single recorded request shows that the outgoing page was not fetched after the failure.
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(FriendRequestChecksTest, CountsReportTheSecondPagesFailure) {
  FakeServer server([](const RecordedRequest& request, httplib::Response& response) {
    if (request.query.find("direction=incoming") != std::string::npos) {
      response.set_content(R"({"requests":[],"count":4})", "application/json");
      // Returns early so that the 401 below applies to the outgoing page alone.
      return;
    }
    response.status = 401;
    response.set_content(R"({"error":{"code":"AUTH_REQUIRED","message":"expired"}})", "application/json");
  });
  const CustomerClient client(server.url());

  const auto counts = client.FriendRequestCounts(ctx, "tok");

  ASSERT_FALSE(counts);
  // The count of 4 from the first page is not handed out as a partial result. The text joins the
  // prefix of the failing page with the code and message from the error body.
  EXPECT_EQ(counts.error().text(), "friend requests (outgoing): AUTH_REQUIRED: expired");
}

TEST_F(FriendRequestChecksTest, SendRejectsAnswersThatAreNoNewOutgoingRequest) {
  // The first two cases are requests with an identity, but one is incoming and the other already
  // accepted; the next two lack one of the ids, and the last has no request at all. A new request
  // must therefore be pending, outgoing and carry both ids.
  const std::pair<std::string, std::string> cases[] = {
      {"incoming request", R"({"request":)" + withDirection(requestAnswer, "incoming") + "}"},
      {"accepted request",
       R"({"request":{"friendship_id":"f1","user":{"user_id":"u2"},"status":"accepted","direction":"outgoing"}})"},
      {"no friendship id",
       R"({"request":{"user":{"user_id":"u2"},"status":"pending","direction":"outgoing"}})"},
      {"no user id", R"({"request":{"friendship_id":"f1","status":"pending","direction":"outgoing"}})"},
      {"no request", "{}"},
  };
  for (const auto& [name, answer] : cases) {
    SCOPED_TRACE(name);
    // The table row answers with 201 and this test with 200. The expected text is about the model,
    // so it is the content that is refused here, not the status.
    const auto request = testing::callAnswered(sendFriendRequest, 200, answer);
    ASSERT_FALSE(request);
    // All five cases share one text, unlike the page checks above, which name the member at fault.
    EXPECT_EQ(request.error().text(), "send friend request: invalid response model");
  }
}

}  // namespace
}  // namespace tavonix::api
