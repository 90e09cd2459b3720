// Redirects the client follows itself: how many, and what becomes of the
// method and the body on the way.

#include <gtest/gtest.h>

#include <string>

#include "core/http/http_client.hpp"
#include "support/fake_server.hpp"

namespace tavonix::http {
namespace {

using testing::FakeServer;
using testing::RecordedRequest;

// "/hop/<n>?status=<code>" redirects with that status to hop n - 1; hop 0
// answers with the method and body it received.
FakeServer hoppingServer() {
  return FakeServer([](const RecordedRequest& request, httplib::Response& response) {
    // The path carries the countdown: "/hop/3" gives 3 and redirects to "/hop/2", until "/hop/0"
    // answers. A path without a number makes stoi throw.
    const int left = std::stoi(request.path.substr(std::string_view("/hop/").size()));
    if (left == 0) {
      response.set_content(request.method + ":" + request.body, "text/plain");
      return;
    }
    const int status = std::stoi(request.query.substr(std::string_view("status=").size()));
    // The query travels along unchanged, so each later hop redirects with the same status as the
    // first.
    response.set_redirect("/hop/" + std::to_string(left - 1) + "?" + request.query, status);
  });
}

TEST(HttpRedirectsTest, FollowsUpToTenAndTurnsPostIntoGetWhereBrowsersDo) {
  struct Case {
    std::string method;
    int status;
    int hops;
    std::string answer;  // empty when the exchange fails
  };
  // Ten hops must still succeed and eleven must fail, whether or not the method changes. "sent"
  // after the colon shows that 307 and 308 kept the body; nothing after "GET:" shows that it was
  // dropped.
  const Case cases[] = {
      {"POST", 301, 1, "GET:"},       {"POST", 302, 10, "GET:"},     {"POST", 303, 3, "GET:"},
      {"POST", 307, 10, "POST:sent"}, {"POST", 308, 2, "POST:sent"}, {"PUT", 307, 1, "PUT:sent"},
      {"GET", 302, 10, "GET:"},       {"GET", 302, 11, ""},          {"POST", 307, 11, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " " + std::to_string(c.status) + " x" + std::to_string(c.hops));
    FakeServer server = hoppingServer();
    const std::string url = server.url() + "/hop/" + std::to_string(c.hops);
    const std::optional<std::string> body =
        c.method == "GET" ? std::nullopt : std::optional<std::string>("sent");
    const Request request{c.method, url + "?status=" + std::to_string(c.status), {}, body};

    auto response = HttpClient().exchange(Context::background(), request);

    const auto recorded = server.requests();
    if (c.answer.empty()) {
      ASSERT_FALSE(response);
      // The error names the method and URL of the first request, not those of the last hop, and
      // url here is without the "?status=" query.
      EXPECT_TRUE(response.error().text().starts_with(c.method + " " + url + ": "))
          << response.error().text();
      // The first request plus ten followed redirects: the eleventh redirect is received but not
      // followed.
      EXPECT_EQ(recorded.size(), 11u);
      continue;
    }
    ASSERT_TRUE(response) << response.error().text();
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, c.answer);
    // One request per hop and the final one: ten hops are recorded as eleven requests.
    ASSERT_EQ(recorded.size(), static_cast<std::size_t>(c.hops + 1));
    // A request turned into GET must also lose the header that described its dropped body.
    if (c.answer.starts_with("GET")) {
      EXPECT_EQ(recorded.back().header("Content-Length"), std::nullopt);
    }
  }
}

}  // namespace
}  // namespace tavonix::http
