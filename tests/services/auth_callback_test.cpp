// The sign-in's loopback listener spoken to over raw sockets, for what a
// browser never sends but anything on this machine may.

#include "services/auth_callback.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace tavonix::services {
namespace {

// Every listener in these cases is opened with this value, but the request strings spell it out
// literally, so changing it means changing those requests too.
constexpr char state[] = "st4te";

// Throws rather than asserts, because a fatal gtest assertion can only stand in a function that
// returns void.
std::unique_ptr<CallbackListener> openListener(CallbackListener::Limits limits = {}) {
  auto listener = CallbackListener::open(state, limits);
  if (!listener) throw std::runtime_error(listener.error().text());
  return std::move(*listener);
}

int connectTo(const CallbackListener& listener) {
  const std::string uri = listener.redirectURI();
  // With a URI ending in ":40123/callback" the last colon stands before the port, and stoi stops
  // at the slash, giving 40123.
  const auto portAt = uri.rfind(':') + 1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(uri.substr(portAt))));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("cannot connect to " + uri);
  return fd;
}

// Everything the listener sends until it closes the connection.
std::string readToEnd(int fd) {
  // Takes over the descriptor and closes it, so a caller must not use fd afterwards. An orderly
  // close (0) and an error (negative) both end the loop, and what had arrived until then is
  // returned.
  std::string answer;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return answer;
}

// Returns only when the listener ends the connection. Requests passed here therefore send
// "Connection: close" or speak HTTP/1.0; a kept-alive one would hold the test until the listener
// gives up on it.
std::string roundTrip(const CallbackListener& listener, const std::string& request) {
  const int fd = connectTo(listener);
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  return readToEnd(fd);
}

// The deadline is already reached, so this asks for a result without waiting for one. An empty
// optional means that nothing was delivered; a filled one holds either the code or the sign-in's
// error.
std::optional<CallbackResult> resultNow(const CallbackListener& listener) {
  return listener.wait(Context::background(), std::chrono::steady_clock::now());
}

TEST(CallbackListenerTest, AnswersInHTTP11AndServesOnlyGETAndHEADOfTheExactPath) {
  struct Case {
    std::string name;
    std::string request;
    std::string statusLine;
    // HEAD is answered with 200 but without a body, so its case expects no page.
    bool page;
    // False leaves the header unchecked; it does not demand that it be absent.
    bool closeAnnounced;
  };
  const Case cases[] = {
      {"other method",
       "POST /callback?state=st4te&code=c0 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
       "Content-Length: 0\r\nConnection: close\r\n\r\n",
       "HTTP/1.1 404 ", false, false},
      {"path below",
       "GET /callback/?state=st4te&code=c0 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n",
       "HTTP/1.1 404 ", false, false},
      {"head", "HEAD /callback?state=st4te&code=c1 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n",
       "HTTP/1.1 200 ", false, false},
      {"encoded path",
       "GET /call%62ack?state=st4te&code=c2 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n",
       "HTTP/1.1 200 ", true, false},
      {"HTTP/1.0 without Host", "GET /callback?state=st4te&code=c3 HTTP/1.0\r\n\r\n", "HTTP/1.1 200 ", true,
       true},
  };
  // All cases share this listener, so their order matters: the two 404 requests must leave the
  // result open, HEAD then delivers c1, and the later c2 and c3 are answered without replacing it.
  const auto listener = openListener();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string answer = roundTrip(*listener, c.request);
    EXPECT_TRUE(answer.starts_with(c.statusLine)) << answer.substr(0, answer.find('\r'));
    EXPECT_EQ(answer.find("<main class=\"card\">") != std::string::npos, c.page);
    // An HTTP/1.0 client keeps no connection unless it asks to.
    if (c.closeAnnounced) {
      EXPECT_NE(answer.find("\r\nConnection: close\r\n"), std::string::npos);
    }
  }
  // The first answered page at the exact path delivered the result.
  EXPECT_EQ(resultNow(*listener), "c1");
}

TEST(CallbackListenerTest, ReadsTheFirstValueOfEachParameterDecoded) {
  // In "a+b%2Fc" the plus becomes a blank and %2F a slash, giving "a b/c". Names are decoded as
  // well, so "st%61te" counts as "state". A wrong first state fails even if a right one follows.
  const std::pair<std::string, CallbackResult> cases[] = {
      {"state=st4te&code=a+b%2Fc", "a b/c"},   {"code=first&state=st4te&code=second", "first"},
      {"state=st4te&state=other&code=c", "c"}, {"state=other&state=st4te&code=c", fail("SSO_STATE_MISMATCH")},
      {"st%61te=st4te&code=c", "c"},
  };
  for (const auto& [query, expected] : cases) {
    SCOPED_TRACE(query);
    // A listener keeps its first result, so each query needs a new one.
    const auto listener = openListener();
    roundTrip(*listener,
              "GET /callback?" + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    const auto result = resultNow(*listener);
    ASSERT_TRUE(result);
    // Once both sides are known to agree, the branch on expected can read the value or the error
    // of either.
    ASSERT_EQ(result->has_value(), expected.has_value());
    if (expected) {
      EXPECT_EQ(**result, *expected);
    } else {
      EXPECT_EQ(result->error().text(), expected.error().text());
    }
  }
}

TEST(CallbackListenerTest, ClosesAConnectionWhoseHeadDoesNotArriveInTime) {
  struct Case {
    std::string name;
    std::string sent;
    bool answered;
  };
  const Case cases[] = {
      {"nothing sent", "", false},
      {"head cut short", "GET /callback?state=st4te&code=c HTTP/1.1\r\nHost: 127", false},
      {"idle after an answer", "GET /callback?state=st4te&code=c HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The short limit keeps the cases quick, since the read below lasts until the listener closes
    // the connection.
    const auto listener = openListener({.readHeader = std::chrono::milliseconds(50)});
    const int fd = connectTo(*listener);
    ::send(fd, c.sent.data(), c.sent.size(), MSG_NOSIGNAL);
    // Returns once the listener closes the connection.
    EXPECT_EQ(readToEnd(fd).starts_with("HTTP/1.1 200 "), c.answered);
    // The cut-off head already holds a complete request line with state and code, yet it must not
    // deliver a result.
    EXPECT_EQ(resultNow(*listener).has_value(), c.answered);
    // The listener itself still serves.
    roundTrip(*listener,
              "GET /callback?state=st4te&code=c HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(resultNow(*listener), "c");
  }
}

TEST(CallbackListenerTest, ClosingEndsIdleConnections) {
  auto listener = openListener();
  const int idle = connectTo(*listener);
  const int keptAlive = connectTo(*listener);
  const std::string request = "GET /callback?state=st4te&code=c HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  ::send(keptAlive, request.data(), request.size(), MSG_NOSIGNAL);
  char first = 0;
  // Waiting for one byte makes sure that the answer has begun before the listener goes away. The
  // byte is lost to the later read, which only looks for the end of the page.
  ASSERT_EQ(::recv(keptAlive, &first, 1, 0), 1);
  listener.reset();
  EXPECT_EQ(readToEnd(idle), "");
  EXPECT_NE(readToEnd(keptAlive).find("</html>"), std::string::npos);
}

}  // namespace
}  // namespace tavonix::services
