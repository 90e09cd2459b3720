/*
 * Checks the realtime snapshot and the wait for a single event on a server-sent event stream. The
 * snapshot goes through the shared endpoint runner, while the waiting tests start a server per
 * call. RawServer replies with exact bytes, which lets them cover the request head, error answers
 * and bodies that end early; OpenStream keeps its response running, which lets them cover closing
 * the connection and the caller's deadline. Each wait runs under a context with a timeout, so a
 * client that fails to return cannot hang the run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "api/api_error.hpp"
#include "api/customer_client.hpp"
#include "api/sse_reader.hpp"
#include "support/endpoint_case.hpp"
#include "support/fake_server.hpp"

namespace tavonix::api {
namespace {

using namespace std::chrono_literals;
using testing::asJSON;
using testing::EndpointCase;
using testing::FakeServer;
using testing::RawServer;

// The two friends arrive in different shapes, one with a nested user object and one with user_id
// beside the status, and both must come out flat. The avatar " //cdn.example/u2.png" gains https:,
// one of blanks only becomes null, and the unknown member "other" is dropped.
const EndpointCase snapshotCase = {
    .name = "RealtimeSnapshot with avatars normalised",
    .call = [](const CustomerClient& c,
               const Context& ctx) { return asJSON(c.RealtimeSnapshot(ctx, "tok")); },
    .method = "GET",
    .target = "/api/v1/realtime/snapshot",
    .answer =
        R"({"snapshot":{"self_presence":{"user_id":"u1","status":"online","updated_at":"t0"},)"
        R"("friends":[{"friendship_id":"f1","user":{"user_id":"u2","avatar_url":" //cdn.example/u2.png"},)"
        R"("status":"accepted","created_at":"t1"},{"friendship_id":"f2","user_id":"u3","avatar_url":"  ",)"
        R"("status":"accepted","created_at":"t2"}],"generated_at":"2026-05-01T10:00:00Z"},"other":1})",
    .result =
        R"({"self_presence":{"user_id":"u1","status":"online","last_seen_at":null,"activity":null,)"
        R"("updated_at":"t0"},"friends":[{"friendship_id":"f1","user_id":"u2","username":null,)"
        R"("display_name":null,"avatar_url":"https://cdn.example/u2.png","status":"accepted","presence":null,)"
        R"("created_at":"t1","accepted_at":null},{"friendship_id":"f2","user_id":"u3","username":null,)"
        R"("display_name":null,"avatar_url":null,"status":"accepted","presence":null,"created_at":"t2",)"
        R"("accepted_at":null}],"generated_at":"2026-05-01T10:00:00Z"})",
    .errorPrefix = "realtime snapshot request",
};

TEST(RealtimeSnapshotTest, RequestAnswerAndErrors) {
  testing::runEndpointCase(snapshotCase);
}

// Each call starts a new ten seconds, so the loops below do not share one deadline across their
// rows.
Context waitContext() {
  return Context::background().withTimeout(10s);
}

// There is no Content-Length, so the body ends when the connection closes. That allows a stream to
// stop anywhere, even in the middle of an event.
std::string sseAnswer(std::string_view body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nConnection: close\r\n\r\n" +
         std::string(body);
}

// Takes the status line without its HTTP version. The length is counted in bytes, so "<html>" is
// announced as 6.
std::string withBody(std::string_view statusLine, std::string_view body) {
  return "HTTP/1.1 " + std::string(statusLine) + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + std::string(body);
}

// Only a positive position is sent: 42 adds ?after=42, while 0 and -3 leave out the whole query.
TEST(WaitRealtimeSignalTest, RequestHeadWithAndWithoutAfter) {
  for (const std::int64_t after : {std::int64_t{0}, std::int64_t{-3}, std::int64_t{42}}) {
    SCOPED_TRACE(after);
    const RawServer server(sseAnswer("id: 43\nevent: presence\n\n"));
    const CustomerClient client(server.url());
    const auto signal = client.WaitRealtimeSignal(waitContext(), "tok", after);
    ASSERT_TRUE(signal) << signal.error().text();
    EXPECT_EQ(signal->Sequence, 43);
    EXPECT_EQ(signal->Type, "presence");
    // One head means one request, so the client neither retried nor connected again.
    ASSERT_EQ(server.heads().size(), 1u);
    const std::string target =
        after > 0 ? "/api/v1/realtime/stream?after=" + std::to_string(after) : "/api/v1/realtime/stream";
    const std::string host = server.url().substr(std::string_view("http://").size());
    // The whole head is compared as text, so another header, a changed value or a different header
    // order fails the test.
    EXPECT_EQ(server.heads().front(), "GET " + target + " HTTP/1.1\r\nHost: " + host +
                                          "\r\nAuthorization: Bearer tok\r\nAccept: text/event-stream\r\n"
                                          "Cache-Control: no-cache");
  }
}

// The comment block must not count as an event. The data block does, and as it has no id, the
// sequence stays at the 9 passed in.
TEST(WaitRealtimeSignalTest, EventWithoutIdKeepsAfter) {
  const RawServer server(sseAnswer(": hello\n\ndata: {}\n\n"));
  const auto signal = CustomerClient(server.url()).WaitRealtimeSignal(waitContext(), "tok", 9);
  ASSERT_TRUE(signal) << signal.error().text();
  EXPECT_EQ(signal->Sequence, 9);
  EXPECT_EQ(signal->Type, "");
}

TEST(WaitRealtimeSignalTest, Failures) {
  // The prefix "data: " adds 6 bytes to a value that already fills the limit, so the line is 6
  // bytes too long.
  const std::string tooLong = "data: " + std::string(sseLineLimit, 'x') + "\n\n";
  struct Case {
    std::string name;
    std::string answer;
    std::string error;
    std::string apiCode;  // empty: no APIError inside
  };
  const Case cases[] = {
      {"ErrorEnvelope",
       withBody("503 Service Unavailable", R"({"error":{"code":"STREAM_UNAVAILABLE","message":"busy"}})"),
       "STREAM_UNAVAILABLE: busy", "STREAM_UNAVAILABLE"},
      {"ErrorWithoutEnvelope", withBody("502 Bad Gateway", "<html>"), "HTTP_ERROR: Bad Gateway",
       "HTTP_ERROR"},
      {"LineOverTheLimit", sseAnswer(tooLong),
       "realtime stream read: event stream line longer than 262144 bytes", ""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const RawServer server(row.answer);
    const auto signal = CustomerClient(server.url()).WaitRealtimeSignal(waitContext(), "tok", 0);
    ASSERT_FALSE(signal);
    EXPECT_EQ(signal.error().text(), row.error);
    // For a row without a code this asks about the empty string and expects false, so an ordinary
    // read error must not pass as an API error.
    EXPECT_EQ(IsAPIErrorCode(signal.error(), {row.apiCode}), !row.apiCode.empty());
  }
}

TEST(WaitRealtimeSignalTest, BodyEndingBeforeAnEventIsTheEndOfStream) {
  // The last body has an id and a type but lacks the blank line that completes an event, so
  // nothing may be reported from it.
  for (const std::string body : {"", ": only a comment\n\n", "id: 5\nevent: presence\n"}) {
    SCOPED_TRACE(body);
    const RawServer server(sseAnswer(body));
    const auto signal = CustomerClient(server.url()).WaitRealtimeSignal(waitContext(), "tok", 0);
    ASSERT_FALSE(signal);
    EXPECT_TRUE(signal.error().same(sseStreamEndedError())) << signal.error().text();
  }
}

TEST(WaitRealtimeSignalTest, ConnectionFailureIsReturnedUnwrapped) {
  std::string url;
  {
    // Leaving the block destroys the server, so its URL should then have no listener. The string
    // is declared outside because it must outlive the server.
    const RawServer gone("");
    url = gone.url();
  }
  const auto signal = CustomerClient(url).WaitRealtimeSignal(waitContext(), "tok", 0);
  ASSERT_FALSE(signal);
  // The text must begin with the request itself, without the "realtime stream read: " that
  // failures while reading the body carry.
  EXPECT_TRUE(signal.error().text().starts_with("GET " + url + "/api/v1/realtime/stream"))
      << signal.error().text();
  EXPECT_FALSE(signal.error().is(sseStreamEndedError()));
}

// A stream that sends its chunks and then stays open until the client leaves.
class OpenStream {
 public:
  explicit OpenStream(std::string firstChunk)
      : server_([this, first = std::move(firstChunk)](const testing::RecordedRequest&,
                                                      httplib::Response& response) {
          response.set_chunked_content_provider("text/event-stream",
                                                [this, first](std::size_t offset, httplib::DataSink& sink) {
                                                  // httplib calls the provider again with a growing
                                                  // offset until it returns false. The first call
                                                  // sends the chunk and returns; the next has a
                                                  // nonzero offset and enters the loop. Without a
                                                  // chunk, the first call goes straight there.
                                                  if (offset == 0 && !first.empty())
                                                    return sink.write(first.data(), first.size());
                                                  // Keep-alive comments until the client has gone or the test
                                                  // ends.
                                                  for (int i = 0; i < 500; ++i) {
                                                    if (!sink.write(":\n", 2)) {
                                                      // Set only by a failed write; running out of rounds
                                                      // after about 5 seconds leaves it false.
                                                      left_ = true;
                                                      return false;
                                                    }
                                                    std::this_thread::sleep_for(10ms);
                                                  }
                                                  return false;
                                                });
        }) {}

  std::string url() const { return server_.url(); }
  bool clientLeft() const { return left_; }

 private:
  // Declared before server_ so that it is destroyed after it: the handler writes this flag through
  // the captured pointer and may still run while the server shuts down.
  std::atomic<bool> left_ = false;
  FakeServer server_;
};

TEST(WaitRealtimeSignalTest, ReturnsAtTheFirstEventAndClosesTheConnection) {
  const OpenStream stream("id: 7\nevent: friend\n\n");
  const auto signal = CustomerClient(stream.url()).WaitRealtimeSignal(waitContext(), "tok", 0);
  ASSERT_TRUE(signal) << signal.error().text();
  EXPECT_EQ(signal->Sequence, 7);
  // The server notices the closed connection only at a later write, so the test polls, for about 4
  // seconds and thus less than the stream's own 5.
  for (int i = 0; i < 400 && !stream.clientLeft(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(stream.clientLeft());
}

// Only comments arrive, and they must neither end the wait nor extend it, so the 300 ms deadline
// decides long before the stream stops by itself.
TEST(WaitRealtimeSignalTest, QuietStreamEndsAtTheCallersDeadline) {
  const OpenStream stream("");
  const auto signal =
      CustomerClient(stream.url()).WaitRealtimeSignal(Context::background().withTimeout(300ms), "tok", 0);
  ASSERT_FALSE(signal);
  EXPECT_TRUE(signal.error().is(Context::deadlineExceededError())) << signal.error().text();
  EXPECT_TRUE(signal.error().text().starts_with("realtime stream read: ")) << signal.error().text();
}

}  // namespace
}  // namespace tavonix::api
