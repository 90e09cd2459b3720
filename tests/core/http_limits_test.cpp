// The head and stall limits that bound a long download without limiting the
// whole exchange.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/http/http_client.hpp"
#include "support/fake_server.hpp"

namespace tavonix::http {
namespace {

using namespace std::chrono_literals;
using testing::FakeServer;
using testing::RecordedRequest;

// Far above the limits used here, far below the 30 seconds a hanging fake
// server waits.
constexpr auto prompt = 5s;

Options limits() {
  Options options;
  options.exchangeLimit = std::nullopt;
  options.headLimit = 300ms;
  options.stallLimit = 300ms;
  return options;
}

TEST(HttpLimitsTest, AnAnswerThatDoesNotComeEndsAfterTheHeadLimit) {
  FakeServer server;
  server.handle([&](const RecordedRequest&, httplib::Response&) { server.waitForStop(); });
  const auto started = Context::Clock::now();
  auto head =
      HttpClient(limits()).stream(Context::background(), Request{.url = server.url() + "/slow?token=secret"},
                                  [](std::string_view) { return true; });
  ASSERT_FALSE(head);
  EXPECT_EQ(head.error().text(), "GET " + server.url() + "/slow: no answer within 300 ms");
  EXPECT_LT(Context::Clock::now() - started, prompt);
}

TEST(HttpLimitsTest, ABodyThatStopsArrivingEndsAfterTheStallLimit) {
  FakeServer server;
  server.handle([&](const RecordedRequest&, httplib::Response& response) {
    response.set_chunked_content_provider("text/plain", [&](std::size_t offset, httplib::DataSink& sink) {
      if (offset == 0) return sink.write("first", 5);
      server.waitForStop();
      return false;
    });
  });
  std::string received;
  const auto started = Context::Clock::now();
  auto head = HttpClient(limits()).stream(Context::background(), Request{.url = server.url() + "/stall"},
                                          [&](std::string_view chunk) {
                                            received.append(chunk);
                                            return true;
                                          });
  ASSERT_FALSE(head);
  EXPECT_EQ(head.error().text(), "GET " + server.url() + "/stall: no data received for 300 ms");
  EXPECT_EQ(received, "first");
  EXPECT_LT(Context::Clock::now() - started, prompt);
}

TEST(HttpLimitsTest, ABodyThatKeepsArrivingMayTakeLongerThanEitherLimit) {
  FakeServer server;
  server.handle([&](const RecordedRequest&, httplib::Response& response) {
    response.set_chunked_content_provider("text/plain", [&](std::size_t offset, httplib::DataSink& sink) {
      if (offset >= 12) {
        sink.done();
        return true;
      }
      // Well inside the stall limit each time, beyond it all together.
      std::this_thread::sleep_for(100ms);
      return sink.write("x", 1);
    });
  });
  std::string received;
  auto head = HttpClient(limits()).stream(Context::background(), Request{.url = server.url() + "/trickle"},
                                          [&](std::string_view chunk) {
                                            received.append(chunk);
                                            return true;
                                          });
  ASSERT_TRUE(head) << head.error().text();
  EXPECT_EQ(received, std::string(12, 'x'));
}

}  // namespace
}  // namespace tavonix::http
