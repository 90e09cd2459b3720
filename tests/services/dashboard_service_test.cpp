/*
 * Runs DashboardService against a fake HTTP server and checks both the JSON it produces and the
 * requests it sends. A test starts from a map of path to answer, changes the entries it cares
 * about, and hands the map to Fixture, which starts the server and builds services whose token
 * source counts its calls. The load tests follow two stages: six reads for the page, then a detail
 * and a connection read per listed server. The remaining tests call the single operations, mostly
 * from tables, and check target, token use and result. Services point back into their fixture or
 * local variables, so these must outlive the call.
 */
#include "services/dashboard_service.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/json/record.hpp"
#include "support/fake_server.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

struct Answer {
  // Success is the default, so an entry that sets nothing but a body answers 200.
  int status = 200;
  std::string body;
};
using Answers = std::map<std::string, Answer>;

// This is also the fallback for unknown paths. The handler takes a reference to it, which works
// because it lives as long as the program. The code and message come back in error texts joined by
// a colon, as in "NOT_FOUND: gone".
const Answer notFound{404, R"({"error":{"code":"NOT_FOUND","message":"gone"}})"};
// Tests put this in place of a good answer to make one read fail. The error text then ends in
// "UNAVAILABLE: down", after a prefix that tells which read it was.
const Answer unavailable{503, R"({"error":{"code":"UNAVAILABLE","message":"down"}})"};

// A customer API that answers by path, after the given delay; unknown paths
// are not found.
testing::FakeServer::Handler answering(Answers answers, std::chrono::milliseconds delay = 0ms) {
  // The handler owns its map, so changes a test makes to its own Answers after building the
  // fixture have no effect on the server.
  return [answers = std::move(answers), delay](const testing::RecordedRequest& request,
                                               httplib::Response& response) {
    // The sleep comes before the lookup, so unknown paths are delayed as well. The concurrency
    // test relies on this to make a single request cost a known time.
    std::this_thread::sleep_for(delay);
    // The lookup goes by path without the query, so the key "/api/v1/games" also answers
    // "/api/v1/games?limit=500". Wrong limits therefore still get an answer and have to be caught
    // by comparing targets.
    const auto found = answers.find(request.path);
    const Answer& answer = found == answers.end() ? notFound : found->second;
    response.status = answer.status;
    response.set_content(answer.body, "application/json");
  };
}

// The game name "from the summary" and the region "eu-central" are markers: they differ from what
// the games list and the detail answer, so a test can tell which source ended up in the result.
// The text in extra is pasted straight after the last member and must begin with a comma unless it
// is empty.
std::string summaryJSON(const std::string& id, const std::string& gameType, const std::string& extra = "") {
  return R"({"id":")" + id + R"(","name":"Server )" + id + R"(","game_type":")" + gameType +
         R"(","game":{"game_id":")" + gameType + R"(","name":"from the summary"},)" +
         R"("region":{"code":"eu-central","label":"Frankfurt"},"desired_state":"running",)" +
         R"("observed_state":"running","online":true)" + extra + "}";
}

// One server, "srv_1" on valheim, with everything answering.
Answers loadAnswers() {
  // The sources disagree on purpose. The games list holds "valheim" twice with different names,
  // and the detail places srv_1 in "us-east" while its summary says "eu-central". Tests copy this
  // map and overwrite single entries, so whatever they leave alone keeps answering.
  return {
      {"/api/v1/gameservers", {200, R"({"gameservers":[)" + summaryJSON("srv_1", "valheim") + "]}"}},
      {"/api/v1/games",
       {200, R"({"games":[{"game_id":"valheim","name":"Valheim, old"},{"game_id":"cs2","name":"CS2"},)"
             R"({"game_id":"valheim","name":"Valheim","join_method":"copy"}]})"}},
      {"/api/v1/announcements", {200, R"({"announcements":[{"id":"ann_1","title":"Wartung"}],"count":1})"}},
      {"/api/v1/friends", {200, R"({"friends":[{"friendship_id":"f1","user_id":"usr_mia"}],"count":1})"}},
      {"/api/v1/presence/me", {200, R"({"presence":{"user_id":"usr_lena","status":"online"}})"}},
      {"/api/v1/billing/overview",
       {200, R"({"wallet":{"currency":"EUR","balance_cents":1250},"open_amount_cents":300})"}},
      {"/api/v1/gameservers/srv_1",
       {200, R"({"gameserver":{"id":"srv_1","region":{"code":"us-east","label":"Virginia"},)"
             R"("runtime_metrics":{"players_current":3,"players_max":10}}})"}},
      {"/api/v1/gameservers/srv_1/connection",
       {200, R"({"connection":{"join_supported":true,"join_method":"copy","host":"1.2.3.4","port":2456}})"}},
  };
}

// Holds the server and the token state for one test. Its services capture a pointer to it, so it
// has to stay in place while one of them is in use.
struct Fixture {
  testing::FakeServer api;
  // Atomic, so the count stays right whichever thread calls the token source.
  std::atomic<int> tokenRequests = 0;
  // Read at the moment the service asks, not when the service is built. A test can therefore set
  // an error here after construction, or between two calls, to play a signed-out user.
  Result<std::string> token = std::string("tok");

  explicit Fixture(Answers answers, std::chrono::milliseconds delay = 0ms) : api(answering(answers, delay)) {}

  // Builds a fresh service per call, with nothing carried over but the fixture's own token,
  // counter and server. Used as a temporary it lives until the end of the full expression, long
  // enough for the operation called on it.
  DashboardService service() {
    return DashboardService(
        [this] {
          ++tokenRequests;
          return token;
        },
        api::CustomerClient(api.url()));
  }

  // Requests by target, in no particular order.
  std::multiset<std::string> targets() const {
    // A multiset ignores the order, which concurrent reads do not fix, but keeps duplicates, so a
    // request sent twice makes the comparison fail.
    std::multiset<std::string> seen;
    for (const auto& request : api.requests()) seen.insert(request.target);
    return seen;
  }
};

// Loads and converts to JSON for tests that expect success. A function with a return value cannot
// use the ASSERT macros, so a failure is recorded with EXPECT and the caller goes on with a null
// value.
json::Value loaded(Fixture& f) {
  const auto data = f.service().Load();
  EXPECT_TRUE(data) << data.error().text();
  return data ? json::toValue(*data) : json::Value();
}

// Looks up a key without failing on absence. An absent key gives the text "<missing>" and not
// null, so a check with isNull() fails when the member was left out altogether. The result may
// point into the given value, which must therefore outlive it.
const json::Value& member(const json::Value& value, std::string_view key) {
  // Static, because a reference to it is returned.
  static const json::Value missing = "<missing>";
  const json::Value* found = value.find(key);
  return found ? *found : missing;
}

TEST(DashboardLoadTest, JoinsEveryServerWithGameDetailAndConnection) {
  Fixture f(loadAnswers());
  const json::Value data = loaded(f);

  const json::Array& servers = member(data, "servers").asArray();
  // Fatal, since the next line indexes the array.
  ASSERT_EQ(servers.size(), 1u);
  const json::Value& server = servers[0];
  EXPECT_EQ(member(server, "id"), json::Value("srv_1"));
  EXPECT_EQ(member(server, "observed_state"), json::Value("running"));
  // The later of two games with one id wins.
  EXPECT_EQ(json::write(member(server, "game")),
            R"({"game_id":"valheim","name":"Valheim","short_name":null,"icon_url":null,"cover_url":null,)"
            R"("accent":null,"steam_app_id":null,"join_method":"copy","supported_features":null,)"
            R"("active":false,"updated_at":""})");
  // The detail's region replaces the summary's "eu-central".
  EXPECT_EQ(json::write(member(server, "region")), R"({"code":"us-east","label":"Virginia"})");
  EXPECT_EQ(member(member(server, "runtime_metrics"), "players_current"), json::Value(3));
  EXPECT_EQ(member(member(server, "connection"), "host"), json::Value("1.2.3.4"));

  // The list itself is passed on with its duplicate; the later entry wins only in the join with a
  // server.
  EXPECT_EQ(member(data, "games").asArray().size(), 3u);
  EXPECT_EQ(member(member(data, "announcements").asArray().at(0), "id"), json::Value("ann_1"));
  EXPECT_EQ(member(member(data, "friends").asArray().at(0), "user_id"), json::Value("usr_mia"));
  EXPECT_EQ(member(member(data, "self_presence"), "status"), json::Value("online"));
  // The wallet is a member of the billing answer but appears at the top level of the result,
  // beside billing.
  EXPECT_EQ(json::write(member(data, "wallet")), R"({"currency":"EUR","balance_cents":1250})");
  EXPECT_EQ(member(member(data, "billing"), "open_amount_cents"), json::Value(300));
  // A time to the second with either Z or a numeric offset. regex_match needs the whole string to
  // fit, so fractions of a second would fail.
  EXPECT_TRUE(std::regex_match(member(data, "loaded_at").asString(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d))")))
      << member(data, "loaded_at").asString();

  // One token serves the whole load, although six of its eight requests carry it.
  EXPECT_EQ(f.tokenRequests, 1);
  // Six page reads plus two for the one server. The limits are part of the contract here, because
  // the fake server would answer without them too.
  EXPECT_EQ(f.targets(),
            (std::multiset<std::string>{
                "/api/v1/gameservers?limit=8", "/api/v1/games?limit=500", "/api/v1/announcements?limit=6",
                "/api/v1/friends?limit=20", "/api/v1/presence/me", "/api/v1/billing/overview",
                "/api/v1/gameservers/srv_1", "/api/v1/gameservers/srv_1/connection"}));
  // The public lists go without the token.
  for (const auto& request : f.api.requests()) {
    // For a public read the header must be absent, which is what nullopt stands for, and not
    // merely empty.
    const bool isPublic = request.path == "/api/v1/games" || request.path == "/api/v1/announcements";
    EXPECT_EQ(request.header("Authorization"),
              isPublic ? std::nullopt : std::optional<std::string>("Bearer tok"))
        << request.target;
  }
}

TEST(DashboardLoadTest, ServersAreAnArrayEvenWithoutAny) {
  // An empty list, a null list and no list at all must look the same to the reader of the result.
  for (const char* list : {R"({"gameservers":[]})", R"({"gameservers":null})", "{}"}) {
    Answers answers = loadAnswers();
    answers["/api/v1/gameservers"] = {200, list};
    Fixture f(answers);
    const auto data = f.service().Load();
    ASSERT_TRUE(data) << list << ": " << data.error().text();
    // Checks the encoded text, since the point is that an empty array is written and not null. The
    // prefix also fixes servers as the first member, followed by games.
    EXPECT_TRUE(json::encode(*data).starts_with(R"({"servers":[],"games":[)")) << list;
  }
}

// A failed detail or connection read costs the server its own members but neither the server nor
// the load.
TEST(DashboardLoadTest, ServerReadsFailOnlyTheirMembers) {
  struct Case {
    const char* name;
    std::vector<std::string> failing;
    // The region shows which source was used: "eu-central" is the summary's and stands in when the
    // detail fails, "us-east" is the detail's.
    const char* region;  // as written
    bool metrics;
    bool connection;
  };
  const Case cases[] = {
      {"detail fails",
       {"/api/v1/gameservers/srv_1"},
       R"({"code":"eu-central","label":"Frankfurt"})",
       false,
       false},
      {"connection fails",
       {"/api/v1/gameservers/srv_1/connection"},
       R"({"code":"us-east","label":"Virginia"})",
       true,
       false},
      {"both fail",
       {"/api/v1/gameservers/srv_1", "/api/v1/gameservers/srv_1/connection"},
       R"({"code":"eu-central","label":"Frankfurt"})",
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answers answers = loadAnswers();
    // Overwrites the good answer for that path, leaving the other reads as they were.
    for (const std::string& path : c.failing) answers[path] = unavailable;
    Fixture f(answers);
    const json::Value data = loaded(f);
    const json::Value& server = member(data, "servers").asArray().at(0);
    EXPECT_EQ(member(server, "name"), json::Value("Server srv_1"));
    EXPECT_EQ(json::write(member(server, "region")), c.region);
    // The flag says whether an object is expected. The next check then narrows the other outcome
    // to null, so that an omitted member does not pass as a failed read.
    EXPECT_EQ(member(server, "runtime_metrics").isObject(), c.metrics);
    EXPECT_TRUE(member(server, "runtime_metrics").isObject() || member(server, "runtime_metrics").isNull());
    EXPECT_EQ(member(server, "connection").isObject(), c.connection);
    EXPECT_TRUE(member(server, "connection").isObject() || member(server, "connection").isNull());
    // The game is joined from the games list, so failures of the per-server reads do not touch it.
    EXPECT_TRUE(member(server, "game").isObject());
  }
}

TEST(DashboardLoadTest, RegionAndGameFollowTheRules) {
  Answers answers = loadAnswers();
  // Both servers carry a game object in their summary and differ in the case of the game type, so
  // the join can find a hosted game for the first one alone.
  answers["/api/v1/gameservers"] = {200, R"({"gameservers":[)" + summaryJSON("srv_1", "valheim") + "," +
                                             summaryJSON("srv_2", "Valheim") + "]}"};
  // A detail without region keeps the summary's; nor do missing metrics clear anything else.
  answers["/api/v1/gameservers/srv_2"] = {200, R"({"gameserver":{"id":"srv_2","region":null}})"};
  // Without this entry srv_2's connection would be a 404 and its member null.
  answers["/api/v1/gameservers/srv_2/connection"] = {200, R"({"connection":{"join_method":"none"}})"};
  Fixture f(answers);
  const json::Value data = loaded(f);
  const json::Array& servers = member(data, "servers").asArray();
  ASSERT_EQ(servers.size(), 2u);
  EXPECT_EQ(member(member(servers[0], "region"), "code"), json::Value("us-east"));
  EXPECT_EQ(member(member(servers[1], "region"), "code"), json::Value("eu-central"));
  // The detail read succeeded but had no metrics; the result is the same null as after a failed
  // detail.
  EXPECT_TRUE(member(servers[1], "runtime_metrics").isNull());
  EXPECT_EQ(member(member(servers[1], "connection"), "join_method"), json::Value("none"));
  // Game ids match byte for byte: "Valheim" is no hosted game, whatever the summary carried.
  EXPECT_EQ(member(member(servers[0], "game"), "name"), json::Value("Valheim"));
  EXPECT_TRUE(member(servers[1], "game").isNull());
  // The raw game type survives even though no game was found for it.
  EXPECT_EQ(member(servers[1], "game_type"), json::Value("Valheim"));
}

// Billing is the one of the six page reads that may fail without failing the load; both members
// taken from it become null.
TEST(DashboardLoadTest, FailedBillingLeavesWalletAndBillingNull) {
  Answers answers = loadAnswers();
  answers["/api/v1/billing/overview"] = unavailable;
  Fixture f(answers);
  const json::Value data = loaded(f);
  EXPECT_TRUE(member(data, "wallet").isNull());
  EXPECT_TRUE(member(data, "billing").isNull());
  EXPECT_EQ(member(data, "servers").asArray().size(), 1u);
  // The server reads still run after a billing failure.
  EXPECT_TRUE(member(member(data, "servers").asArray().at(0), "connection").isObject());
  EXPECT_TRUE(member(data, "self_presence").isObject());
}

// The error reported follows a fixed order, not the order in which answers arrive: servers, games,
// announcements, friends, presence.
TEST(DashboardLoadTest, FirstFailingReadInListOrderFailsTheLoad) {
  struct Case {
    std::vector<std::string> failing;
    std::string error;
  };
  // The paths in a row are mostly listed against that order. In the second row presence, games and
  // billing fail together, and the games error is the one returned. In the rows after the first
  // the server list itself succeeds with srv_1, so a count of six and not eight shows that the
  // server reads wait for the other page reads.
  const Case cases[] = {
      {{"/api/v1/gameservers", "/api/v1/friends"}, "gameserver list request: UNAVAILABLE: down"},
      {{"/api/v1/presence/me", "/api/v1/games", "/api/v1/billing/overview"},
       "games metadata request: UNAVAILABLE: down"},
      {{"/api/v1/presence/me", "/api/v1/announcements"}, "announcements request: UNAVAILABLE: down"},
      {{"/api/v1/presence/me", "/api/v1/friends"}, "friends request: UNAVAILABLE: down"},
      {{"/api/v1/presence/me"}, "presence me request: UNAVAILABLE: down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    Answers answers = loadAnswers();
    for (const std::string& path : c.failing) answers[path] = unavailable;
    Fixture f(answers);
    const auto data = f.service().Load();
    ASSERT_FALSE(data);
    EXPECT_EQ(data.error().text(), c.error);
    // All six were asked, and no server was read after the failure.
    EXPECT_EQ(f.api.requests().size(), 6u);
  }
}

// The token is obtained before the first request, so without one not even the public lists are
// read.
TEST(DashboardLoadTest, TokenFailureSendsNothing) {
  Fixture f(loadAnswers());
  f.token = fail("AUTH_REQUIRED");
  const auto data = f.service().Load();
  ASSERT_FALSE(data);
  EXPECT_EQ(data.error().text(), "AUTH_REQUIRED");
  EXPECT_TRUE(f.api.requests().empty());
}

TEST(DashboardLoadTest, RunsItsReadsConcurrently) {
  // Long enough to dominate the cost of a request, so the total time shows how many of them
  // overlapped.
  constexpr auto delay = 200ms;
  Answers answers = loadAnswers();
  std::string list = R"({"gameservers":[)";
  for (int i = 1; i <= 8; ++i) {
    const std::string id = "srv_" + std::to_string(i);
    // The comma goes before all entries but the first, which keeps the list valid JSON.
    list += (i > 1 ? "," : "") + summaryJSON(id, "valheim");
    answers["/api/v1/gameservers/" + id] = {200, R"({"gameserver":{"id":")" + id + R"("}})"};
    answers["/api/v1/gameservers/" + id + "/connection"] = {200, R"({"connection":{"join_method":"copy"}})"};
  }
  answers["/api/v1/gameservers"] = {200, list + "]}"};
  Fixture f(answers, delay);

  // The steady clock is not moved by changes to the system time.
  const auto started = std::chrono::steady_clock::now();
  const auto data = f.service().Load();
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  ASSERT_TRUE(data) << data.error().text();

  std::cout << "dashboard load of 8 servers, 22 requests of " << delay.count() << " ms each: " << took.count()
            << " ms (serial: " << 22 * delay.count() << " ms)\n";
  // Puts the measured time into the test report as well, so it can be followed without reading the
  // console.
  RecordProperty("load_ms", static_cast<int>(took.count()));
  // Six page reads and two for each of eight servers: 6 + 8 * 2 = 22.
  EXPECT_EQ(f.api.requests().size(), 22u);
  ASSERT_EQ(data->Servers.size(), 8u);
  for (const auto& server : data->Servers) EXPECT_TRUE(server.Connection) << server.ID;
  // One after another the requests would take 22 * 200 = 4400 ms. The server reads need the list
  // first, so two rounds, 400 ms, are the least possible. The limit allows for a slow machine and
  // bounded parallelism, yet cannot be met serially.
  EXPECT_LT(took, 2500ms);
}

// A call of one of the single-read operations, as JSON.
using Call = std::function<Result<json::Value>(const DashboardService&)>;

// Brings results of different types to one type, so that a single table can hold all the calls.
// Errors pass through unchanged.
template <class T>
Result<json::Value> asJSON(const Result<T>& result) {
  if (!result) return std::unexpected(result.error());
  // A result without a value becomes JSON null. The branch must be constexpr, because converting
  // the missing value would not compile for void.
  if constexpr (std::is_void_v<T>) {
    return json::Value();
  } else {
    return json::toValue(*result);
  }
}

TEST(DashboardReadsTest, AskTheirEndpointWithTheirLimits) {
  struct Case {
    const char* name;
    Call call;
    std::string method;
    std::string target;
    // Covers both sides of authentication: whether the token source is asked and whether the
    // header is sent. Public reads must do neither.
    bool token;
    // Left empty, the server answers 204 without a body.
    std::string answer;
    // A fragment that must occur somewhere in the written result, so a row does not have to spell
    // out the whole record.
    std::string result;
  };
  // Zero hours stands for the default and is sent as 24, while 48 goes out as given. A null review
  // is a successful result, not an error.
  const Case cases[] = {
      {"PlatformStatus", [](const auto& s) { return asJSON(s.PlatformStatus()); }, "GET",
       "/api/v1/platform/status", false, R"({"platform":{"overall":"operational"}})",
       R"("overall":"operational")"},
      {"PlatformStatusHistory(0)", [](const auto& s) { return asJSON(s.PlatformStatusHistory(0)); }, "GET",
       "/api/v1/platform/status/history?hours=24", false, R"({"hours":24})", R"("hours":24)"},
      {"PlatformStatusHistory(48)", [](const auto& s) { return asJSON(s.PlatformStatusHistory(48)); }, "GET",
       "/api/v1/platform/status/history?hours=48", false, R"({"hours":48})", R"("hours":48)"},
      {"Announcements", [](const auto& s) { return asJSON(s.Announcements()); }, "GET",
       "/api/v1/announcements?limit=100", false, R"({"announcements":[{"id":"ann_1"}]})", R"("id":"ann_1")"},
      {"Reviews", [](const auto& s) { return asJSON(s.Reviews()); }, "GET", "/api/v1/reviews?limit=50", false,
       R"({"reviews":[{"id":"rev_1","rating":5}]})", R"("rating":5)"},
      {"ReviewSummary", [](const auto& s) { return asJSON(s.ReviewSummary()); }, "GET",
       "/api/v1/reviews/summary", false, R"({"summary":{"average_rating":4.5,"count":2}})",
       R"("average_rating":4.5)"},
      {"MyReview", [](const auto& s) { return asJSON(s.MyReview()); }, "GET", "/api/v1/reviews/me", true,
       R"({"review":{"id":"rev_1","rating":4}})", R"("rating":4)"},
      {"MyReview without one", [](const auto& s) { return asJSON(s.MyReview()); }, "GET",
       "/api/v1/reviews/me", true, R"({"review":null})", "null"},
      {"DeleteMyReview", [](const auto& s) { return asJSON(s.DeleteMyReview()); }, "DELETE",
       "/api/v1/reviews/me", true, "", "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Answers whatever is asked with the row's text. A wrong path would still succeed here and is
    // caught by the target check below.
    testing::FakeServer api([&](const auto&, httplib::Response& response) {
      if (c.answer.empty()) {
        response.status = 204;
      } else {
        response.set_content(c.answer, "application/json");
      }
    });
    int tokenRequests = 0;
    const DashboardService service(
        [&] {
          ++tokenRequests;
          return Result<std::string>("tok");
        },
        api::CustomerClient(api.url()));
    const auto result = c.call(service);
    ASSERT_TRUE(result) << result.error().text();
    EXPECT_NE(json::write(*result).find(c.result), std::string::npos) << json::write(*result);
    EXPECT_EQ(tokenRequests, c.token ? 1 : 0);
    const auto requests = api.requests();
    // Exactly one request, which also makes the index below valid.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, c.method);
    EXPECT_EQ(requests[0].target, c.target);
    EXPECT_EQ(requests[0].header("Authorization").has_value(), c.token);
  }
}

TEST(DashboardReadsTest, DeleteMyReviewErrorHasNoPrefix) {
  Fixture f({{"/api/v1/reviews/me", notFound}});
  const auto deleted = f.service().DeleteMyReview();
  ASSERT_FALSE(deleted);
  // Just the code and message, unlike the load's errors, which begin with the name of the read, as
  // in "friends request: ".
  EXPECT_EQ(deleted.error().text(), "NOT_FOUND: gone");
}

TEST(DashboardReviewTest, SubmitChecksRatingThenTextsBeforeAnything) {
  struct Case {
    std::string author;
    std::int64_t rating;
    std::string title;
    std::string body;
    std::string error;
  };
  // The first row breaks both rules and gets the rating error, which fixes the order of the
  // checks. Ratings 0, 6 and -1 are refused, while 1, 3 and 5 get as far as the texts. A no-break
  // space with a tab counts as blank, so trimming is not limited to ASCII.
  const Case cases[] = {
      {"", 0, "", "", "REVIEW_RATING_INVALID"},
      {"Lena", 6, "Top", "Gut", "REVIEW_RATING_INVALID"},
      {"Lena", -1, "Top", "Gut", "REVIEW_RATING_INVALID"},
      {"Lena", 5, "   ", "Gut", "REVIEW_FIELDS_REQUIRED"},
      {"\u00a0\t", 1, "Top", "Gut", "REVIEW_FIELDS_REQUIRED"},
      {"Lena", 3, "Top", "\n", "REVIEW_FIELDS_REQUIRED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error + " for rating " + std::to_string(c.rating));
    Fixture f({});
    const auto submitted = f.service().SubmitReview(c.author, c.rating, c.title, c.body);
    ASSERT_FALSE(submitted);
    EXPECT_EQ(submitted.error().text(), c.error);
    // The refusal is purely local: no token is asked for and nothing is sent.
    EXPECT_EQ(f.tokenRequests, 0);
    EXPECT_TRUE(f.api.requests().empty());
  }
}

TEST(DashboardReviewTest, SubmitSendsTheTrimmedTexts) {
  Fixture f(
      {{"/api/v1/reviews/me",
        {200, R"({"review":{"id":"rev_1","rating":5,"status":"pending"},"moderation_required":true})"}}});
  const auto submitted = f.service().SubmitReview(" Lena ", 5, "\tTop ", " Sehr gut\n");
  ASSERT_TRUE(submitted) << submitted.error().text();
  EXPECT_TRUE(submitted->ModerationRequired);
  EXPECT_EQ(submitted->Review.Status, "pending");
  const auto requests = f.api.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  // Compares the exact text, so the member order counts too: it is alphabetical and not the order
  // of the arguments.
  EXPECT_EQ(requests[0].body, R"({"author_name":"Lena","body":"Sehr gut","rating":5,"title":"Top"})");
  EXPECT_EQ(requests[0].header("Authorization"), "Bearer tok");

  // The same fixture is now signed out. The count at the end is still the one request from the
  // first call.
  f.token = fail("AUTH_REQUIRED");
  const auto signedOut = f.service().SubmitReview("Lena", 5, "Top", "Gut");
  ASSERT_FALSE(signedOut);
  EXPECT_EQ(signedOut.error().text(), "AUTH_REQUIRED");
  EXPECT_EQ(f.api.requests().size(), 1u);
}

}  // namespace
}  // namespace tavonix::services
