#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "core/http/http_client.hpp"
#include "support/fake_server.hpp"

namespace tavonix::http {
namespace {

using namespace std::chrono_literals;
using testing::FakeServer;
using testing::RecordedRequest;

// Generous: far above the fraction of a second an abort takes, far below
// the 30 seconds a hanging fake server waits.
constexpr auto prompt = 5s;

Request get(std::string url) {
  return Request{"GET", std::move(url), {}, std::nullopt};
}

Options withLimit(std::optional<std::chrono::milliseconds> limit) {
  Options options;
  options.exchangeLimit = limit;
  return options;
}

TEST(HttpClientTest, ExchangeSendsTheRequestAndReadsTheWholeAnswer) {
  FakeServer server([](const RecordedRequest& request, httplib::Response& response) {
    response.status = 201;
    response.set_header("X-Echo", request.header("X-Token").value_or(""));
    response.set_content("echo:" + request.body, "text/plain");
  });
  const HttpClient client;
  const Request request{"PATCH", server.url() + "/items/7?b=2&a=1", {{"X-Token", "abc"}}, "payload"};

  auto response = client.exchange(Context::background(), request);

  ASSERT_TRUE(response) << response.error().text();
  EXPECT_EQ(response->status, 201);
  EXPECT_EQ(response->body, "echo:payload");
  EXPECT_EQ(response->header("x-echo"), "abc");
  EXPECT_EQ(response->header("Content-Type"), "text/plain");
  EXPECT_EQ(response->header("X-Missing"), std::nullopt);
  const auto recorded = server.requests();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].method, "PATCH");
  EXPECT_EQ(recorded[0].path, "/items/7");
  EXPECT_EQ(recorded[0].query, "b=2&a=1");
  EXPECT_EQ(recorded[0].header("Content-Length"), "7");
}

TEST(HttpClientTest, SendsNoHeadersOfItsOwnChoosing) {
  FakeServer server([](const RecordedRequest&, httplib::Response& response) { response.status = 204; });
  const HttpClient client;

  ASSERT_TRUE(client.exchange(Context::background(), {"POST", server.url() + "/empty", {}, std::nullopt}));
  ASSERT_TRUE(client.exchange(Context::background(), {"DELETE", server.url() + "/gone", {}, std::nullopt}));
  ASSERT_TRUE(
      client.exchange(Context::background(), {"PUT", server.url() + "/big", {}, std::string(2 << 20, 'x')}));

  const auto recorded = server.requests();
  ASSERT_EQ(recorded.size(), 3u);
  for (const auto& request : recorded) {
    EXPECT_EQ(request.header("Accept"), std::nullopt) << request.method;
    EXPECT_EQ(request.header("Content-Type"), std::nullopt) << request.method;
    EXPECT_EQ(request.header("Expect"), std::nullopt) << request.method;
  }
  EXPECT_EQ(recorded[0].header("Content-Length"), "0");  // a POST without a body says so
  EXPECT_EQ(recorded[1].header("Content-Length"), std::nullopt);
  EXPECT_EQ(recorded[2].body.size(), 2u << 20);
}

TEST(HttpClientTest, CancellingWhileWaitingForHeadersEndsTheExchangePromptly) {
  FakeServer server;
  server.handle([&](const RecordedRequest&, httplib::Response& response) {
    server.waitForStop();
    response.status = 200;
  });
  const HttpClient client;
  auto [ctx, cancel] = Context::background().withCancel();
  std::thread canceller([cancel = cancel] {
    std::this_thread::sleep_for(100ms);
    cancel();
  });

  const auto started = Context::Clock::now();
  auto response = client.exchange(ctx, get(server.url() + "/slow?q=secret"));
  const auto took = Context::Clock::now() - started;
  canceller.join();

  ASSERT_FALSE(response);
  EXPECT_TRUE(response.error().is(Context::canceledError()));
  EXPECT_EQ(response.error().text(), "GET " + server.url() + "/slow: context canceled");
  EXPECT_LT(took, prompt);
}

TEST(HttpClientTest, CancellingMidBodyEndsTheStreamPromptly) {
  FakeServer server;
  server.handle([&](const RecordedRequest&, httplib::Response& response) {
    response.set_chunked_content_provider("text/plain", [&](std::size_t offset, httplib::DataSink& sink) {
      if (offset == 0) {
        sink.write("first", 5);
      } else {
        server.waitForStop();
        sink.done();
      }
      return true;
    });
  });
  const HttpClient client;
  auto [ctx, cancel] = Context::background().withCancel();
  std::string received;
  std::atomic<bool> headSeen = false;

  const auto started = Context::Clock::now();
  auto head = client.stream(
      ctx, get(server.url() + "/events"),
      [&, cancel = cancel](std::string_view chunk) {
        received.append(chunk);
        cancel();
        return true;
      },
      [&](const ResponseHead& seen) {
        headSeen = seen.status == 200;
        return true;
      });

  ASSERT_FALSE(head);
  EXPECT_TRUE(head.error().is(Context::canceledError()));
  EXPECT_TRUE(headSeen);
  EXPECT_EQ(received, "first");
  EXPECT_LT(Context::Clock::now() - started, prompt);
}

TEST(HttpClientTest, ExpiredDeadlineEndsTheExchangeWithTheDeadlineError) {
  FakeServer server;
  server.handle([&](const RecordedRequest&, httplib::Response&) { server.waitForStop(); });
  const HttpClient client;

  const auto started = Context::Clock::now();
  auto response = client.exchange(Context::background().withTimeout(200ms), get(server.url() + "/slow"));

  ASSERT_FALSE(response);
  EXPECT_TRUE(response.error().is(Context::deadlineExceededError()));
  EXPECT_EQ(response.error().text(), "GET " + server.url() + "/slow: context deadline exceeded");
  EXPECT_LT(Context::Clock::now() - started, prompt);
  // A context that has already ended sends nothing.
  auto [ended, cancel] = Context::background().withCancel();
  cancel();
  EXPECT_TRUE(client.exchange(ended, get(server.url() + "/never")).error().is(Context::canceledError()));
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(HttpClientTest, ExchangeLimitCoversTheWholeExchange) {
  FakeServer server;
  server.handle([&](const RecordedRequest& request, httplib::Response& response) {
    if (request.path == "/slow-body") {
      response.set_chunked_content_provider("text/plain", [&](std::size_t offset, httplib::DataSink& sink) {
        if (offset == 0) return sink.write("x", 1);
        server.waitForStop();
        return false;
      });
      return;
    }
    server.waitForStop();
  });
  const HttpClient client(withLimit(200ms));

  for (const std::string path : {"/slow-head", "/slow-body"}) {
    const auto started = Context::Clock::now();
    auto response = client.exchange(Context::background(), get(server.url() + path + "?token=secret"));
    ASSERT_FALSE(response) << path;
    EXPECT_FALSE(response.error().is(Context::deadlineExceededError()));
    EXPECT_TRUE(response.error().text().starts_with("GET " + server.url() + path + ": "))
        << response.error().text();
    EXPECT_NE(response.error().text().find("timed out"), std::string::npos) << response.error().text();
    EXPECT_EQ(response.error().text().find("secret"), std::string::npos);
    EXPECT_LT(Context::Clock::now() - started, prompt);
  }
}

TEST(HttpClientTest, HandlersCanStopTheTransferWithoutAnError) {
  const std::string big(1 << 20, 'b');
  FakeServer server([&](const RecordedRequest&, httplib::Response& response) {
    response.status = 404;
    response.set_content(big, "text/plain");
  });
  const HttpClient client;
  std::size_t bodyCalls = 0;

  auto stoppedAtHead = client.stream(
      Context::background(), get(server.url() + "/a"),
      [&](std::string_view) {
        ++bodyCalls;
        return true;
      },
      [](const ResponseHead& head) { return head.status / 100 == 2; });
  ASSERT_TRUE(stoppedAtHead) << stoppedAtHead.error().text();
  EXPECT_EQ(stoppedAtHead->status, 404);
  EXPECT_EQ(stoppedAtHead->header("Content-Length"), std::to_string(big.size()));
  EXPECT_EQ(bodyCalls, 0u);

  std::string received;
  auto stoppedInBody =
      client.stream(Context::background(), get(server.url() + "/b"), [&](std::string_view chunk) {
        received.append(chunk);
        return false;
      });
  ASSERT_TRUE(stoppedInBody) << stoppedInBody.error().text();
  EXPECT_FALSE(received.empty());
  EXPECT_LT(received.size(), big.size());
}

TEST(HttpClientTest, RedirectsAreFollowedOrReturnedAsConfigured) {
  FakeServer other([](const RecordedRequest&, httplib::Response& response) {
    response.set_content("elsewhere", "text/plain");
  });
  FakeServer server([&](const RecordedRequest& request, httplib::Response& response) {
    if (request.path == "/old") {
      response.set_redirect("/new");
    } else if (request.path == "/away") {
      response.set_redirect(other.url() + "/landing");
    } else if (request.path == "/loop") {
      response.set_redirect("/loop");
    } else {
      response.set_content("arrived", "text/plain");
    }
  });
  const Request withToken{"GET", server.url() + "/away", {{"Authorization", "Bearer secret"}}, std::nullopt};

  const HttpClient following;
  auto followed = following.exchange(Context::background(), get(server.url() + "/old"));
  ASSERT_TRUE(followed) << followed.error().text();
  EXPECT_EQ(followed->status, 200);
  EXPECT_EQ(followed->body, "arrived");
  // Credentials stay with the origin they were meant for.
  ASSERT_TRUE(following.exchange(Context::background(), withToken));
  ASSERT_EQ(other.requests().size(), 1u);
  EXPECT_EQ(other.requests()[0].header("Authorization"), std::nullopt);
  auto looping = following.exchange(Context::background(), get(server.url() + "/loop"));
  ASSERT_FALSE(looping);
  EXPECT_TRUE(looping.error().text().starts_with("GET " + server.url() + "/loop: "))
      << looping.error().text();

  const HttpClient stopping = following.withOptions([] {
    Options options;
    options.followRedirects = false;
    return options;
  }());
  ResponseHead seen;
  auto kept = stopping.stream(
      Context::background(), get(server.url() + "/old"), [](std::string_view) { return true; },
      [&](const ResponseHead& head) {
        seen = head;
        return true;
      });
  ASSERT_TRUE(kept) << kept.error().text();
  EXPECT_EQ(kept->status, 302);
  EXPECT_EQ(seen.status, 302);
  EXPECT_EQ(kept->header("Location"), "/new");
}

TEST(HttpClientTest, TransportFailuresNameMethodAndURLButNoSecrets) {
  int closedPort = 0;
  {
    FakeServer gone;
    closedPort = std::stoi(gone.url().substr(gone.url().rfind(':') + 1));
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(closedPort) + "/api/v1/x";
  const HttpClient client;
  const Request request{
      "POST", url + "?q=hidden", {{"Authorization", "Bearer top-secret"}}, "password=hunter2"};

  auto refused = client.exchange(Context::background(), request);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().text().starts_with("POST " + url + ": ")) << refused.error().text();
  for (const char* secret : {"hidden", "top-secret", "hunter2"}) {
    EXPECT_EQ(refused.error().text().find(secret), std::string::npos) << secret;
  }

  auto otherScheme = client.exchange(Context::background(), get("file:///etc/passwd"));
  ASSERT_FALSE(otherScheme);
  EXPECT_TRUE(otherScheme.error().text().starts_with("GET file:///etc/passwd: "))
      << otherScheme.error().text();
}

TEST(HttpClientTest, ServesManyThreadsAtOnce) {
  FakeServer server([](const RecordedRequest& request, httplib::Response& response) {
    std::this_thread::sleep_for(5ms);
    response.set_content(request.path, "text/plain");
  });
  const HttpClient client;
  constexpr int threads = 8;
  constexpr int perThread = 10;
  std::atomic<int> correct = 0;

  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (int i = 0; i < perThread; ++i) {
        const std::string path = "/w" + std::to_string(t) + "/" + std::to_string(i);
        auto response = client.exchange(Context::background(), get(server.url() + path));
        if (response && response->status == 200 && response->body == path) ++correct;
      }
    });
  }
  for (auto& worker : workers) worker.join();

  EXPECT_EQ(correct, threads * perThread);
  std::set<int> connections;
  for (const auto& request : server.requests()) connections.insert(request.remotePort);
  EXPECT_LT(connections.size(), static_cast<std::size_t>(threads * perThread));
}

TEST(HttpClientTest, SequentialExchangesReuseOneConnection) {
  FakeServer server(
      [](const RecordedRequest&, httplib::Response& response) { response.set_content("ok", "text/plain"); });
  const HttpClient client;
  const HttpClient sibling = client.withOptions(withLimit(std::nullopt));

  ASSERT_TRUE(client.exchange(Context::background(), get(server.url() + "/one")));
  ASSERT_TRUE(client.exchange(Context::background(), get(server.url() + "/two")));
  ASSERT_TRUE(sibling.exchange(Context::background(), get(server.url() + "/three")));

  const auto recorded = server.requests();
  ASSERT_EQ(recorded.size(), 3u);
  EXPECT_EQ(recorded[0].remotePort, recorded[1].remotePort);
  EXPECT_EQ(recorded[1].remotePort, recorded[2].remotePort);
}

}  // namespace
}  // namespace tavonix::http
