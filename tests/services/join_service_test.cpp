/*
 * Tests joining a game server in two layers. resolveJoin turns a connection record into a plan,
 * with a result and perhaps a launch URI, and is tested from a table without network or opener.
 * JoinService is tested with a fake server and a recording opener: it checks the server id, gets a
 * token, reads the connection, resolves it and opens the URI if there is one. Errors at any of
 * these steps must keep the later ones from happening.
 */
#include "services/join_service.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/json/record.hpp"
#include "support/fake_server.hpp"

namespace tavonix::services {
namespace {

// The table is the rule book for join methods: which fields a method needs, how they are cleaned
// up, and which error follows when they do not fit.
TEST(ResolveJoinTest, FollowsTheJoinMethod) {
  struct Case {
    // Written as JSON and not built as a struct, so that rows can leave members out and get what
    // decoding makes of their absence.
    const char* connection;  // the GameserverConnection as JSON
    // Either the error text, or the result (without server id) and launch URI.
    std::optional<std::string> error;
    // Read for rows without an error only.
    std::string result = "";
    // Stays empty for copy and search rows, which thereby require that no launch is planned.
    std::optional<std::string> launchURI = std::nullopt;
  };
  // The server id is empty because resolveJoin is given just the connection; Join fills it in
  // later.
  const std::string launched = R"({"server_id":"","method":"steam_uri","action":"launched",)"
                               R"("address":null,"search_name":null})";
  const std::string customLaunched = R"({"server_id":"","method":"custom_uri","action":"launched",)"
                                     R"("address":null,"search_name":null})";
  // Methods are compared trimmed and without regard to case, so "Copy " works as "copy". For copy
  // the port must lie in 1 to 65535: rows test 0, 1, 65535, 65536 and -1. An IPv6 host gets
  // brackets to keep its colons apart from the port's, as in "[2001:db8::1]:27015". An absent or
  // blank field gives CONNECTION_INCOMPLETE, while a launch URI that is present but not acceptable
  // gives INVALID_LAUNCH_URI. The opened text keeps its own letter case even though schemes are
  // compared without it.
  const Case cases[] = {
      // Not joinable, whatever the method says.
      {R"({"join_supported":false,"join_method":"copy","host":"h","port":1})", "JOIN_NOT_SUPPORTED"},
      {R"({"join_supported":false,"join_method":"steam_uri","launch_uri":"steam://connect/h"})",
       "JOIN_NOT_SUPPORTED"},
      {R"({"join_supported":true,"join_method":""})", "JOIN_NOT_SUPPORTED"},
      {R"({"join_supported":true,"join_method":" None "})", "JOIN_NOT_SUPPORTED"},
      {R"({"join_supported":true})", "JOIN_NOT_SUPPORTED"},
      // copy: an address, IPv6 hosts in brackets.
      {R"({"join_supported":true,"join_method":"Copy ","host":"2001:db8::1","port":27015})", std::nullopt,
       R"({"server_id":"","method":"copy","action":"copy","address":"[2001:db8::1]:27015","search_name":null})"},
      {R"({"join_supported":true,"join_method":"copy","host":" play.example.com ","port":65535})",
       std::nullopt,
       R"({"server_id":"","method":"copy","action":"copy","address":"play.example.com:65535","search_name":null})"},
      {R"({"join_supported":true,"join_method":"copy","host":"10.0.0.5","port":1})", std::nullopt,
       R"({"server_id":"","method":"copy","action":"copy","address":"10.0.0.5:1","search_name":null})"},
      {R"({"join_supported":true,"join_method":"copy","host":"h","port":0})", "CONNECTION_INCOMPLETE"},
      {R"({"join_supported":true,"join_method":"copy","host":"h","port":65536})", "CONNECTION_INCOMPLETE"},
      {R"({"join_supported":true,"join_method":"copy","host":"h","port":-1})", "CONNECTION_INCOMPLETE"},
      {R"({"join_supported":true,"join_method":"copy","host":"h"})", "CONNECTION_INCOMPLETE"},
      {R"({"join_supported":true,"join_method":"copy","host":" \t ","port":27015})", "CONNECTION_INCOMPLETE"},
      {R"({"join_supported":true,"join_method":"copy","port":27015})", "CONNECTION_INCOMPLETE"},
      // steam_uri: only the steam scheme, in any letter case; the trimmed text is opened.
      {R"({"join_supported":true,"join_method":"steam_uri","launch_uri":" steam://connect/1.2.3.4:27015 "})",
       std::nullopt, launched, "steam://connect/1.2.3.4:27015"},
      {R"({"join_supported":true,"join_method":" STEAM_URI","launch_uri":"STEAM://connect/1.2.3.4:27015"})",
       std::nullopt, launched, "STEAM://connect/1.2.3.4:27015"},
      {R"({"join_supported":true,"join_method":"steam_uri","launch_uri":"steam://run/730//+connect 1.2.3.4"})",
       std::nullopt, launched, "steam://run/730//+connect 1.2.3.4"},
      {R"({"join_supported":true,"join_method":"steam_uri","launch_uri":"https://example.com/join"})",
       "INVALID_LAUNCH_URI"},
      {R"({"join_supported":true,"join_method":"steam_uri","launch_uri":"steam://lena@connect/1.2.3.4"})",
       "INVALID_LAUNCH_URI"},
      {R"({"join_supported":true,"join_method":"steam_uri"})", "CONNECTION_INCOMPLETE"},
      {R"({"join_supported":true,"join_method":"steam_uri","launch_uri":"   "})", "CONNECTION_INCOMPLETE"},
      // custom_uri: any scheme but the refused ones, no user information.
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"minecraft://?addExternalServer=Lena|1.2.3.4:25565"})",
       std::nullopt, customLaunched, "minecraft://?addExternalServer=Lena|1.2.3.4:25565"},
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"steam://connect/1.2.3.4"})",
       std::nullopt, customLaunched, "steam://connect/1.2.3.4"},
      {R"j({"join_supported":true,"join_method":"custom_uri","launch_uri":"javascript:alert(1)"})j",
       "INVALID_LAUNCH_URI"},
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"JavaScript://x"})",
       "INVALID_LAUNCH_URI"},
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"file:///etc/passwd"})",
       "INVALID_LAUNCH_URI"},
      // A scheme starts with a letter: this is no URI, whatever curl makes of it.
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"203.0.j://_method"})",
       "INVALID_LAUNCH_URI"},
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"ts3server+x.y-z://h"})",
       std::nullopt, customLaunched, "ts3server+x.y-z://h"},
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"FILE://host/share"})",
       "INVALID_LAUNCH_URI"},
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"data:text/html,hi"})",
       "INVALID_LAUNCH_URI"},
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"Data://x"})", "INVALID_LAUNCH_URI"},
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"about:blank"})",
       "INVALID_LAUNCH_URI"},
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"about://blank"})",
       "INVALID_LAUNCH_URI"},
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"game://lena:pw@host/x"})",
       "INVALID_LAUNCH_URI"},
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"game://:pw@host/x"})",
       "INVALID_LAUNCH_URI"},
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"game://@host/x"})",
       "INVALID_LAUNCH_URI"},
      // No scheme, or no URI at all.
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"1.2.3.4:27015"})",
       "INVALID_LAUNCH_URI"},
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"play.example.com"})",
       "INVALID_LAUNCH_URI"},
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"/join/1.2.3.4"})",
       "INVALID_LAUNCH_URI"},
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"game://host/a\u0001b"})",
       "INVALID_LAUNCH_URI"},
      {R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"game://[::1/x"})",
       "INVALID_LAUNCH_URI"},
      // platform_search: the trimmed server name.
      {R"({"join_supported":true,"join_method":"platform_search","server_name":"  Lenas Valheim "})",
       std::nullopt,
       R"({"server_id":"","method":"platform_search","action":"platform_search","address":null,"search_name":"Lenas Valheim"})"},
      {R"({"join_supported":true,"join_method":"platform_search","server_name":" "})",
       "CONNECTION_INCOMPLETE"},
      {R"({"join_supported":true,"join_method":"platform_search"})", "CONNECTION_INCOMPLETE"},
      // Unknown methods, named in lower case.
      {R"({"join_supported":true,"join_method":" LAN "})", "JOIN_METHOD_UNSUPPORTED: lan"},
      {R"({"join_supported":true,"join_method":"steam"})", "JOIN_METHOD_UNSUPPORTED: steam"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.connection);
    const auto connection = json::decode<models::GameserverConnection>(c.connection);
    // A row that does not decode is a mistake in the table, and ends the test before it can pass
    // for a join error.
    ASSERT_TRUE(connection) << connection.error().text();
    const auto plan = resolveJoin(*connection);
    if (c.error) {
      // Fatal, because the error is read on the next line.
      ASSERT_FALSE(plan);
      EXPECT_EQ(plan.error().text(), *c.error);
      // A failed plan has no result or URI to look at.
      continue;
    }
    ASSERT_TRUE(plan) << plan.error().text();
    EXPECT_EQ(json::encode(plan->result), c.result);
    // Compares optionals, so the check works in both directions: the exact trimmed URI for
    // launches, and none for the other methods.
    EXPECT_EQ(plan->launchURI, c.launchURI);
  }
}

// Records the URIs it is handed; fails them when asked to.
class RecordingOpener {
 public:
  // Without a failure text all launches succeed.
  explicit RecordingOpener(std::optional<std::string> failure = std::nullopt)
      : failure_(std::move(failure)) {}

  // The returned function points back to this object, which must therefore outlive the service
  // that holds it.
  platform::UriOpener opener() {
    return [this](std::string_view uri) -> Status {
      // The opener may be called from a thread other than the one reading the list.
      std::lock_guard lock(mu_);
      // Recorded before the failure is decided, so a failed launch still counts as an attempt.
      opened_.emplace_back(uri);
      if (failure_) return fail(*failure_);
      return {};
    };
  }
  std::vector<std::string> opened() const {
    // The list is copied under the lock, so the caller can read it without holding one.
    std::lock_guard lock(mu_);
    return opened_;
  }

 private:
  std::optional<std::string> failure_;
  // Mutable, so that the const reader can lock it.
  mutable std::mutex mu_;
  std::vector<std::string> opened_;
};

// A customer API that answers every request with this connection record.
struct JoinFixture {
  // The connection text is pasted into the answer as it is and must be a complete JSON value.
  explicit JoinFixture(std::string connection, std::optional<std::string> openerFailure = std::nullopt)
      : opener(std::move(openerFailure)),
        server([answer = R"({"connection":)" + connection + "}"](const auto&, httplib::Response& response) {
          response.set_content(answer, "application/json");
        }) {}

  // The token is copied into the service's token source, so services of one fixture can differ:
  // one signed in, another signed out. The counter is shared by all of them.
  JoinService service(Result<std::string> token = std::string("tok")) {
    return JoinService(
        [this, token] {
          ++tokenRequests;
          return token;
        },
        api::CustomerClient(server.url()), opener.opener());
  }

  // Declared before the server and so destroyed after it. The services hold functions that point
  // here and to the counter below.
  RecordingOpener opener;
  testing::FakeServer server;
  int tokenRequests = 0;
};

// The blanks around the URI are there to show that the opener gets the trimmed text.
constexpr const char* steamConnection =
    R"({"join_supported":true,"join_method":"steam_uri","launch_uri":"  steam://connect/1.2.3.4:27015 "})";

TEST(JoinServiceTest, LaunchesTheTrimmedURIForTheTrimmedServer) {
  JoinFixture f(steamConnection);
  // Trimming takes the ends off but keeps the inner blank, which then has to be escaped in the
  // path as %20. The result carries the readable form "srv 1".
  const auto result = f.service().Join("  srv 1\t");
  ASSERT_TRUE(result) << result.error().text();
  EXPECT_EQ(json::encode(*result), R"({"server_id":"srv 1","method":"steam_uri","action":"launched",)"
                                   R"("address":null,"search_name":null})");
  // One entry, so the URI is opened once.
  EXPECT_EQ(f.opener.opened(), std::vector<std::string>{"steam://connect/1.2.3.4:27015"});
  const auto requests = f.server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/api/v1/gameservers/srv%201/connection");
  EXPECT_EQ(requests[0].header("Authorization"), "Bearer tok");
}

// These methods leave the last step to the caller, who gets an address or a search name to show,
// so the opener must stay unused.
TEST(JoinServiceTest, CopyAndSearchOpenNothing) {
  JoinFixture copy(R"({"join_supported":true,"join_method":"copy","host":"::1","port":27015})");
  const auto copied = copy.service().Join("srv_1");
  ASSERT_TRUE(copied) << copied.error().text();
  // The short form "::1" needs its brackets just like a full IPv6 address.
  EXPECT_EQ(copied->Address, "[::1]:27015");
  EXPECT_TRUE(copy.opener.opened().empty());

  JoinFixture search(R"({"join_supported":true,"join_method":"platform_search","server_name":"Lena"})");
  const auto searched = search.service().Join("srv_1");
  ASSERT_TRUE(searched) << searched.error().text();
  // The id comes from the argument to Join, not from the connection record, which has none here.
  EXPECT_EQ(searched->ServerID, "srv_1");
  EXPECT_EQ(searched->SearchName, "Lena");
  EXPECT_TRUE(search.opener.opened().empty());
}

TEST(JoinServiceTest, FailedLaunchGivesOnlyTheError) {
  // The connection is fine; the failure comes from the opener.
  JoinFixture f(steamConnection, "open system browser: no such file");
  const auto result = f.service().Join("srv_1");
  ASSERT_FALSE(result);
  // The opener's own text is kept behind a fixed code, so callers can recognise the case and still
  // show the cause.
  EXPECT_EQ(result.error().text(), "SYSTEM_LAUNCH_FAILED: open system browser: no such file");
  // One attempt, with no retry after the failure.
  EXPECT_EQ(f.opener.opened().size(), 1u);
}

TEST(JoinServiceTest, ResolutionErrorsOpenNothing) {
  // The read succeeds and returns a well-formed URI, but its scheme is refused for custom_uri.
  JoinFixture f(R"({"join_supported":true,"join_method":"custom_uri","launch_uri":"file:///etc/passwd"})");
  const auto result = f.service().Join("srv_1");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().text(), "INVALID_LAUNCH_URI");
  // The refusal has to come before the opener is called, as a launch cannot be taken back.
  EXPECT_TRUE(f.opener.opened().empty());
}

TEST(JoinServiceTest, NothingIsSentWithoutServerOrToken) {
  JoinFixture f(steamConnection);
  // An ideographic space between ordinary ones: a blank id is recognised beyond ASCII, and before
  // the token is asked for.
  const auto blank = f.service().Join(" \u3000 ");
  ASSERT_FALSE(blank);
  EXPECT_EQ(blank.error().text(), "SERVER_ID_REQUIRED");
  EXPECT_EQ(f.tokenRequests, 0);

  const auto signedOut = f.service(fail("AUTH_REQUIRED")).Join("srv_1");
  ASSERT_FALSE(signedOut);
  EXPECT_EQ(signedOut.error().text(), "AUTH_REQUIRED");
  // Still one in total, from the second call; the blank id did not reach the token source.
  EXPECT_EQ(f.tokenRequests, 1);

  EXPECT_TRUE(f.server.requests().empty());
  EXPECT_TRUE(f.opener.opened().empty());
}

TEST(JoinServiceTest, ConnectionReadErrorIsReturnedUnchanged) {
  // Needs a server of its own, because JoinFixture answers with a connection and does not set an
  // error status.
  testing::FakeServer server([](const auto&, httplib::Response& response) {
    response.status = 404;
    response.set_content(R"({"error":{"code":"NOT_FOUND","message":"gone"}})", "application/json");
  });
  RecordingOpener opener;
  JoinService service([] { return Result<std::string>("tok"); }, api::CustomerClient(server.url()),
                      opener.opener());
  const auto result = service.Join("srv_1");
  ASSERT_FALSE(result);
  // The prefix names the read that failed. Join adds no code of its own here, in contrast to a
  // failed launch.
  EXPECT_EQ(result.error().text(), "gameserver connection request: NOT_FOUND: gone");
  EXPECT_TRUE(opener.opened().empty());
}

}  // namespace
}  // namespace tavonix::services
