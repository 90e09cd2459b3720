/*
 * Checks the customer client's calls for platform status, announcements, games, downloads and
 * reviews against a table of HTTP exchanges. Each row pairs a call with the request it must
 * produce, a canned answer and, where stated, the decoded result as JSON. The single test walks
 * the table and hands each row to runEndpointCase, so another endpoint needs another row and no
 * further test. Rows share constants for the review and the status history, so an edit to one of
 * these changes what several rows send or expect.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/endpoint_case.hpp"

namespace tavonix::api {
namespace {

using testing::asJSON;
using testing::EndpointCase;

// Sent without the other moderation members, so it comes back unchanged:
// absent ones are left out.
constexpr const char* review =
    R"({"id":"r1","author_name":"Max","rating":5,"title":"Top","body":"Läuft","verified_customer":true,)"
    R"("status":"pending"})";
// There is no history member here, while the expected result below has it as null. That pair pins
// down that an absent list stays absent instead of turning into an empty one. All four history
// rows reply with this text.
constexpr const char* historyAnswer =
    R"({"baseline":[{"code":"api","name":"API","status":"operational","message":"","recorded_at":"t0"}],)"
    R"("count":0,"from":"t0","to":"t1","hours":24})";
// The members sit at the top level of the body, unlike the status answer, whose members arrive
// inside a platform object. The row using this result asks for 48 hours and still expects 24 here,
// because the value must come from the answer and not from the request.
constexpr const char* historyResult =
    R"({"baseline":[{"code":"api","name":"API","status":"operational","message":"","recorded_at":"t0"}],)"
    R"("history":null,"count":0,"from":"t0","to":"t1","hours":24})";

// Builds the call for a history row. The raw number is passed on as it is, since bringing it into
// range is the client's job and the point of the rows: 500 must show up as hours=168 in the
// target, and both 0 and -3 as hours=24.
auto history(std::int64_t hours) {
  // The capture is by value because the closure is stored in a row and runs long after this
  // function's parameter is gone; a reference would dangle.
  return [hours](const CustomerClient& c, const Context& ctx) {
    return asJSON(c.PlatformStatusHistory(ctx, hours));
  };
}
// The limit again reaches the client unclamped: 20 must appear unchanged in the target, and 1000
// must become 500.
auto games(std::int64_t limit) {
  return [limit](const CustomerClient& c, const Context& ctx) { return asJSON(c.Games(ctx, limit)); };
}
// Reviews have a lower ceiling than games, so the same input of 1000 must end as limit=100 here. A
// limit of 10 passes through unchanged.
auto reviews(std::int64_t limit) {
  return [limit](const CustomerClient& c, const Context& ctx) { return asJSON(c.Reviews(ctx, limit)); };
}

// Designated initialisers must follow the declaration order of EndpointCase, or the table does not
// compile. Rows for public endpoints set token to false; those that pass "tok" leave it out.
// Announcements asks for 0 and expects limit=1, so a low limit is raised, whereas a low history
// window falls back to 24. Steam id 730 arrives as a number and must leave as the string "730".
// Games without a list gives null, but an empty reviews list gives []. The review is wrapped in
// std::string because + cannot join two character pointers.
const EndpointCase platformCases[] = {
    {.name = "PlatformStatus is public; absent components stay null",
     .call = [](const CustomerClient& c, const Context& ctx) { return asJSON(c.PlatformStatus(ctx)); },
     .method = "GET",
     .target = "/api/v1/platform/status",
     .token = false,
     .answer = R"({"platform":{"overall":"operational","message":"Alles gut","updated_at":"t1"}})",
     .result = R"({"overall":"operational","message":"Alles gut","components":null,"updated_at":"t1"})",
     .errorPrefix = "platform status request"},
    {.name = "PlatformStatusHistory reads the whole body",
     .call = history(48),
     .method = "GET",
     .target = "/api/v1/platform/status/history?hours=48",
     .token = false,
     .answer = historyAnswer,
     .result = historyResult,
     .errorPrefix = "platform status history request"},
    {.name = "PlatformStatusHistory sends 24 hours for a negative window",
     .call = history(-3),
     .method = "GET",
     .target = "/api/v1/platform/status/history?hours=24",
     .token = false,
     .answer = historyAnswer,
     .errorPrefix = "platform status history request"},
    {.name = "PlatformStatusHistory sends 24 hours for 0",
     .call = history(0),
     .method = "GET",
     .target = "/api/v1/platform/status/history?hours=24",
     .token = false,
     .answer = historyAnswer,
     .errorPrefix = "platform status history request"},
    {.name = "PlatformStatusHistory caps the window at 168 hours",
     .call = history(500),
     .method = "GET",
     .target = "/api/v1/platform/status/history?hours=168",
     .token = false,
     .answer = historyAnswer,
     .errorPrefix = "platform status history request"},
    {.name = "Announcements keep their URLs as sent",
     .call = [](const CustomerClient& c, const Context& ctx) { return asJSON(c.Announcements(ctx, 0)); },
     .method = "GET",
     .target = "/api/v1/announcements?limit=1",
     .token = false,
     .answer = R"({"announcements":[{"id":"a1","type":"news","title":"Neu","image_url":"/media/a.png",)"
               R"("priority":"high","status":"published","created_at":"t0","updated_at":"t1"}],"count":1})",
     .result = R"([{"id":"a1","type":"news","category":null,"title":"Neu","summary":null,"body":null,)"
               R"("image_url":"/media/a.png","target_url":null,"priority":"high","status":"published",)"
               R"("starts_at":null,"ends_at":null,"published_at":null,"created_at":"t0","updated_at":"t1"}])",
     .errorPrefix = "announcements request"},
    {.name = "Games keeps a numeric steam id's literal",
     .call = games(20),
     .method = "GET",
     .target = "/api/v1/games?limit=20",
     .token = false,
     .answer =
         R"({"games":[{"game_id":"cs2","name":"Counter-Strike 2","steam_app_id":730,"join_method":"steam",)"
         R"("supported_features":["rcon"],"active":true,"updated_at":"t1"}]})",
     .result =
         R"([{"game_id":"cs2","name":"Counter-Strike 2","short_name":null,"icon_url":null,"cover_url":null,)"
         R"("accent":null,"steam_app_id":"730","join_method":"steam","supported_features":["rcon"],)"
         R"("active":true,"updated_at":"t1"}])",
     .errorPrefix = "games metadata request"},
    {.name = "Games clamps 1000 to 500",
     .call = games(1000),
     .method = "GET",
     .target = "/api/v1/games?limit=500",
     .token = false,
     .answer = "{}",
     .result = "null",
     .errorPrefix = "games metadata request"},
    {.name = "PublicGameCatalog",
     .call = [](const CustomerClient& c, const Context& ctx) { return asJSON(c.PublicGameCatalog(ctx)); },
     .method = "GET",
     .target = "/api/v1/game-catalog",
     .token = false,
     .answer = R"({"games":[],"count":0})",
     .result = R"({"games":[],"count":0})",
     .errorPrefix = "public game catalog request"},
    {.name = "TavonixDownloads",
     .call = [](const CustomerClient& c, const Context& ctx) { return asJSON(c.TavonixDownloads(ctx)); },
     .method = "GET",
     .target = "/api/v1/downloads/tavonix",
     .token = false,
     .answer = R"({"downloads":{"windows_enabled":true,"linux_enabled":false,"updated_at":"t1"}})",
     .result = R"({"windows_enabled":true,"linux_enabled":false,"updated_at":"t1"})",
     .errorPrefix = "tavonix downloads availability request"},
    {.name = "Reviews",
     .call = reviews(10),
     .method = "GET",
     .target = "/api/v1/reviews?limit=10",
     .token = false,
     .answer = R"({"reviews":[)" + std::string(review) + R"(],"count":1})",
     .result = "[" + std::string(review) + "]",
     .errorPrefix = "reviews"},
    {.name = "Reviews clamps 1000 to 100",
     .call = reviews(1000),
     .method = "GET",
     .target = "/api/v1/reviews?limit=100",
     .token = false,
     .answer = R"({"reviews":[]})",
     .result = "[]",
     .errorPrefix = "reviews"},
    {.name = "ReviewSummary passes the average through",
     .call = [](const CustomerClient& c, const Context& ctx) { return asJSON(c.ReviewSummary(ctx)); },
     .method = "GET",
     .target = "/api/v1/reviews/summary",
     .token = false,
     .answer = R"({"summary":{"average_rating":4.5,"count":10,"verified_count":3}})",
     .result = R"({"average_rating":4.5,"count":10,"verified_count":3})",
     .errorPrefix = "review summary"},
    {.name = "MyReview",
     .call = [](const CustomerClient& c, const Context& ctx) { return asJSON(c.MyReview(ctx, "tok")); },
     .method = "GET",
     .target = "/api/v1/reviews/me",
     .answer = R"({"review":)" + std::string(review) + "}",
     .result = review,
     .errorPrefix = "my review"},
    {.name = "MyReview without a review",
     .call = [](const CustomerClient& c, const Context& ctx) { return asJSON(c.MyReview(ctx, "tok")); },
     .method = "GET",
     .target = "/api/v1/reviews/me",
     .answer = R"({"review":null})",
     .result = "null",
     .errorPrefix = "my review"},
    {.name = "SubmitReview",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.SubmitReview(ctx, "tok", "Max", 5, "Top", "Läuft")); },
     .method = "POST",
     .target = "/api/v1/reviews/me",
     .body = R"({"author_name":"Max","body":"Läuft","rating":5,"title":"Top"})",
     .answer = R"({"review":)" + std::string(review) + R"(,"moderation_required":true})",
     .result = R"({"review":)" + std::string(review) + R"(,"moderation_required":true})",
     .errorPrefix = "submit review"},
    {.name = "DeleteMyReview succeeds on 204 and has no error prefix",
     .call = [](const CustomerClient& c, const Context& ctx) { return asJSON(c.DeleteMyReview(ctx, "tok")); },
     .method = "DELETE",
     .target = "/api/v1/reviews/me",
     .answer = "",
     .status = 204,
     .result = "null",
     .errorPrefix = ""},
};

// No row's data depends on another's, so the order of the table carries no meaning and rows can be
// added or moved freely.
TEST(PlatformEndpointsTest, Table) {
  for (const EndpointCase& row : platformCases) testing::runEndpointCase(row);
}

}  // namespace
}  // namespace tavonix::api
