/*
 * Runs API operations against short-lived fake servers and checks both what they send and what
 * they return. A table row is called twice, first against a server giving its success answer, then
 * against one that always answers 404. Servers live only for the enclosing function, so their
 * handlers can refer to its arguments, and each context's ten-second limit bounds a call that
 * hangs.
 */
#include "support/endpoint_case.hpp"

#include <gtest/gtest.h>

#include "api/api_error.hpp"
#include "core/json/text.hpp"
#include "support/fake_server.hpp"

namespace tavonix::testing {

Result<json::Value> callAnswered(const EndpointCall& call, int status, const std::string& body) {
  const FakeServer server([&](const RecordedRequest&, httplib::Response& response) {
    response.status = status;
    if (!body.empty()) response.set_content(body, "application/json");
  });
  const api::CustomerClient client(server.url());
  return call(client, Context::background().withTimeout(std::chrono::seconds(10)));
}

void runEndpointCase(const EndpointCase& row) {
  SCOPED_TRACE(row.name);
  const Context ctx = Context::background().withTimeout(std::chrono::seconds(10));

  FakeServer ok([&](const RecordedRequest&, httplib::Response& response) {
    response.status = row.status;
    if (!row.answer.empty()) response.set_content(row.answer, "application/json");
  });
  const api::CustomerClient client(ok.url());
  const auto result = row.call(client, ctx);
  ASSERT_TRUE(result) << result.error().text();
  // Rows that leave the result unset only require success.
  if (row.result) {
    EXPECT_EQ(json::write(*result), *row.result);
  }

  const auto requests = ok.requests();
  // Exactly one request is allowed, so a retry or an extra call fails the row. Stopping here also
  // protects front() from an empty list.
  ASSERT_EQ(requests.size(), 1u);
  const RecordedRequest& sent = requests.front();
  EXPECT_EQ(sent.method, row.method);
  EXPECT_EQ(sent.target, row.target);
  EXPECT_EQ(sent.header("Authorization"),
            row.token ? std::optional<std::string>("Bearer tok") : std::nullopt);
  EXPECT_EQ(sent.header("Accept"), row.accept);
  if (row.body) {
    EXPECT_EQ(sent.body, *row.body);
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
  } else {
    EXPECT_EQ(sent.body, "");
    EXPECT_EQ(sent.header("Content-Type"), std::nullopt);
  }

  FakeServer failing([](const RecordedRequest&, httplib::Response& response) {
    // The status is fixed here; the row's own applies only to the success exchange.
    response.status = 404;
    response.set_content(R"({"error":{"code":"NOT_FOUND","message":"gone","request_id":"r1"}})",
                         "application/json");
  });
  const api::CustomerClient failingClient(failing.url());
  const auto failure = row.call(failingClient, ctx);
  ASSERT_FALSE(failure);
  EXPECT_EQ(failure.error().text(),
            row.errorPrefix.empty() ? "NOT_FOUND: gone" : row.errorPrefix + ": NOT_FOUND: gone");
  // The code must remain recognisable as an API error even after a prefix was added to the text.
  EXPECT_TRUE(api::IsAPIErrorCode(failure.error(), {"NOT_FOUND"}));
}

}  // namespace tavonix::testing
