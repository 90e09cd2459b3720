/*
 * Exercises the shared request helpers of CustomerClient over loopback: how bodies, headers and
 * URLs are written, and how answers become values or errors. TestClient exposes the helpers, and
 * two small record types give them something to decode. FakeServer records parsed requests, while
 * RawServer sends literal bytes and keeps the raw heads for checks on header order. A refused
 * request yields an APIError, a bad success body yields a decode error with its cause, and a
 * transport failure passes through without an added prefix.
 */
#include <gtest/gtest.h>

#include <thread>

#include "api/api_error.hpp"
#include "api/customer_client.hpp"
#include "support/fake_server.hpp"

namespace tavonix::api {

struct Item {
  std::string ID;
  std::int64_t Count = 0;
};

// Answers wrap the item in an outer object. The member Content is bound to the JSON key "item" by
// the record description below, so the C++ name never reaches the wire.
struct ItemEnvelope {
  Item Content;
};

}  // namespace tavonix::api

namespace tavonix::json {

// These specialisations must stand in tavonix::json and come before the first helper call that
// uses the types, because a template may not be specialised after it has been instantiated
// implicitly. The order of the fields is also the order in which they are written.
template <>
inline const auto recordOf<api::Item> = record<api::Item>("Item", field("id", &api::Item::ID),
                                                          field("count", &api::Item::Count));
template <>
inline const auto recordOf<api::ItemEnvelope> =
    record<api::ItemEnvelope>("itemEnvelope", field("item", &api::ItemEnvelope::Content));

}  // namespace tavonix::json

namespace tavonix::api {
namespace {

using namespace std::chrono_literals;
using testing::FakeServer;
using testing::RawServer;
using testing::RecordedRequest;

// Reaches the request helpers the way endpoint operations do.
class TestClient : public CustomerClient {
 public:
  using CustomerClient::CustomerClient;
  using CustomerClient::getBinary;
  using CustomerClient::getJSON;
  using CustomerClient::sendJSON;
  using CustomerClient::sendJSONDecode;
};

// A server that answers every request with this status, content type and body.
FakeServer answering(int status, std::string body, std::string contentType = "application/json") {
  return FakeServer([=](const RecordedRequest&, httplib::Response& response) {
    response.status = status;
    if (!body.empty()) response.set_content(body, contentType);
  });
}

// The arguments are spliced in without JSON escaping, so they must not contain quotes or
// backslashes.
std::string errorEnvelope(std::string_view code, std::string_view message, std::string_view requestID) {
  return R"({"error":{"code":")" + std::string(code) + R"(","message":")" + std::string(message) +
         R"(","request_id":")" + std::string(requestID) + R"("}})";
}

// One row holds both the reply to serve and all four fields of the error expected from it.
struct FailureCase {
  std::string name;
  int status;
  std::string body;
  std::string contentType;
  APIError expected;
};

TEST(TransportTest, FailedAnswersBecomeAPIErrors) {
  const std::string envelope = errorEnvelope("NOT_FOUND", "Server nicht gefunden", "req-1");
  // A valid envelope padded with blanks to exactly 64 KiB still parses; one
  // byte more and the cut makes it incomplete.
  const std::string atLimit = envelope + std::string(errorBodyLimit - envelope.size(), ' ');
  const std::string open = R"({"error":{"code":"CONFLICT","message":")";
  const std::string close = R"("}})";
  // The filler is sized so that the closing brace is the last byte, at errorBodyLimit + 1. Cutting
  // at the limit removes just that brace, which is enough to make the envelope unreadable.
  const std::string pastLimit =
      open + std::string(errorBodyLimit + 1 - open.size() - close.size(), 'm') + close;
  // A non-empty code is what makes an envelope count. Without one, its message and request id are
  // dropped too, and the result is HTTP_ERROR with the phrase for the status. Status 599 has no
  // known phrase, so its message stays empty. A second JSON value after the envelope also voids
  // it, although the blanks that pad the row at the limit do not.
  const FailureCase cases[] = {
      {"envelope", 404, envelope, "application/json", {404, "NOT_FOUND", "Server nicht gefunden", "req-1"}},
      {"html",
       502,
       "<html><body>Bad Gateway</body></html>",
       "text/html",
       {502, "HTTP_ERROR", "Bad Gateway", ""}},
      {"empty code",
       409,
       R"({"error":{"code":"","message":"dropped","request_id":"r"}})",
       "application/json",
       {409, "HTTP_ERROR", "Conflict", ""}},
      {"no code",
       401,
       R"({"error":{"message":"dropped"}})",
       "application/json",
       {401, "HTTP_ERROR", "Unauthorized", ""}},
      {"only code", 403, R"({"error":{"code":"FORBIDDEN"}})", "application/json", {403, "FORBIDDEN", "", ""}},
      {"70000 bytes",
       500,
       R"({"error":{"code":"BIG","message":")" + std::string(70000, 'x') + R"("}})",
       "application/json",
       {500, "HTTP_ERROR", "Internal Server Error", ""}},
      {"exactly 64 KiB",
       400,
       atLimit,
       "application/json",
       {400, "NOT_FOUND", "Server nicht gefunden", "req-1"}},
      {"64 KiB and one", 409, pastLimit, "application/json", {409, "HTTP_ERROR", "Conflict", ""}},
      {"second value", 400, envelope + envelope, "application/json", {400, "HTTP_ERROR", "Bad Request", ""}},
      {"error not an object",
       422,
       R"({"error":"NOPE"})",
       "application/json",
       {422, "HTTP_ERROR", "Unprocessable Entity", ""}},
      {"empty body", 503, "", "application/json", {503, "HTTP_ERROR", "Service Unavailable", ""}},
      {"unknown status", 599, "", "application/json", {599, "HTTP_ERROR", "", ""}},
      {"unfollowed redirect", 304, "", "application/json", {304, "HTTP_ERROR", "Not Modified", ""}},
  };
  // Both sizes are checked first, since the two boundary rows prove nothing if the padding is off
  // by one.
  ASSERT_EQ(atLimit.size(), errorBodyLimit);
  ASSERT_EQ(pastLimit.size(), errorBodyLimit + 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer server = answering(c.status, c.body, c.contentType);
    const TestClient client(server.url());

    auto answer = client.getJSON<ItemEnvelope>(Context::background(), client.url("/api/v1/items"), "token");

    ASSERT_FALSE(answer);
    const APIError* found = answer.error().find<APIError>();
    // A fatal check, because the pointer is dereferenced in the lines that follow.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->StatusCode, c.expected.StatusCode);
    EXPECT_EQ(found->Code, c.expected.Code);
    EXPECT_EQ(found->Message, c.expected.Message);
    EXPECT_EQ(found->RequestID, c.expected.RequestID);
    // The separator stays even when the message is empty: the "only code" row reads "FORBIDDEN: ".
    EXPECT_EQ(answer.error().text(), c.expected.Code + ": " + c.expected.Message);
  }
}

TEST(TransportTest, APIErrorTextIsCodeAndMessage) {
  EXPECT_EQ((APIError{404, "NOT_FOUND", "gone", "r"}.text()), "NOT_FOUND: gone");
  // Without a code the separator goes as well, leaving the bare message.
  EXPECT_EQ((APIError{404, "", "just the message", ""}.text()), "just the message");
  // Wrapping puts its context in front and keeps the inner text whole, so the code remains
  // readable in the middle of the line.
  const Error wrapped =
      Error::wrap("account profile request",
                  decodeAPIError(401, errorEnvelope("AUTH_REQUIRED", "Sitzung abgelaufen", "")));
  EXPECT_EQ(wrapped.text(), "account profile request: AUTH_REQUIRED: Sitzung abgelaufen");
}

TEST(TransportTest, SuccessBodiesDecodeAndIgnoreWhatFollowsTheFirstValue) {
  // Success bodies are treated more leniently than error bodies: a second JSON value or loose text
  // after the first is ignored. A null id leaves the field at its default, and so does the missing
  // count.
  const std::pair<std::string, Item> cases[] = {
      {R"({"item":{"id":"a1","count":3,"extra":true}})", {"a1", 3}},
      {R"({"item":{"id":"a1","count":3}} trailing text {)", {"a1", 3}},
      {R"({"item":{"id":"a1","count":3}}{"item":{"id":"b2"}})", {"a1", 3}},
      {R"({"item":{"id":null}})", {"", 0}},
  };
  for (const auto& [body, expected] : cases) {
    FakeServer server = answering(200, body);
    const TestClient client(server.url());
    auto answer = client.getJSON<ItemEnvelope>(Context::background(), client.url("/api/v1/items"), "t");
    ASSERT_TRUE(answer) << body << ": " << answer.error().text();
    EXPECT_EQ(answer->Content.ID, expected.ID) << body;
    EXPECT_EQ(answer->Content.Count, expected.Count) << body;
  }
}

TEST(TransportTest, UndecodableSuccessBodiesFailWithDecodeResponse) {
  for (const std::string& body :
       {std::string(), std::string(R"({"item":{"count":"three"}})"), std::string("<html>")}) {
    // The empty body is served as 204, so even a success without content fails when the caller
    // asked for a decoded value.
    FakeServer server = answering(body.empty() ? 204 : 200, body);
    const TestClient client(server.url());
    // Decoding the same body directly supplies the expected detail, so the test follows the
    // decoder's wording instead of repeating it.
    const auto decoder = json::decode<ItemEnvelope>(body, json::Trailing::Ignore);
    ASSERT_FALSE(decoder);

    auto viaGet = client.getJSON<ItemEnvelope>(Context::background(), client.url("/api/v1/items"), "t");
    auto viaSend = client.sendJSONDecode<ItemEnvelope>(Context::background(), Method::Post,
                                                       client.url("/api/v1/items"), "t");

    // Both decoding helpers must fail alike: a fixed prefix, the decoder's error kept as cause,
    // and no APIError, because the status itself was a success.
    for (const auto* answer : {&viaGet, &viaSend}) {
      ASSERT_FALSE(*answer) << body;
      EXPECT_EQ(answer->error().text(), "decode response: " + decoder.error().text());
      ASSERT_NE(answer->error().cause(), nullptr);
      EXPECT_EQ(answer->error().cause()->text(), decoder.error().text());
      EXPECT_EQ(answer->error().find<APIError>(), nullptr);
    }
  }
}

TEST(TransportTest, SendJSONTakesEvery2xxAndIgnoresTheBody) {
  for (const int status : {200, 201, 202, 204}) {
    // The body is deliberately not JSON, which would fail if sendJSON tried to decode it. A 204
    // may carry no body, so that status gets an empty one.
    FakeServer server = answering(status, status == 204 ? "" : "not json at all");
    const TestClient client(server.url());
    auto sent = client.sendJSON(Context::background(), Method::Delete, client.url("/api/v1/friends/f1"), "t");
    EXPECT_TRUE(sent) << status << ": " << sent.error().text();
  }
  FakeServer failing = answering(409, errorEnvelope("CONFLICT", "schon da", "r9"));
  const TestClient client(failing.url());
  auto sent = client.sendJSON(Context::background(), Method::Post, client.url("/api/v1/x"), "t", {{"a", 1}});
  ASSERT_FALSE(sent);
  EXPECT_EQ(sent.error().text(), "CONFLICT: schon da");
  EXPECT_TRUE(IsAPIErrorCode(sent.error(), {"CONFLICT"}));
}

TEST(TransportTest, BodiesAreWrittenInTheirDefinedOrder) {
  FakeServer server = answering(200, R"({"item":{"id":"new"}})");
  const TestClient client(server.url());

  // Map keys are written in byte order, not in the order given here. Upper case sorts first, so
  // "Mid" precedes "alpha", and the null entry is kept.
  ASSERT_TRUE(client.sendJSON(Context::background(), Method::Patch, client.url("/api/v1/map"), "t",
                              {{"zeta", "last"}, {"alpha", 1}, {"Mid", true}, {"nothing", nullptr}}));
  auto decoded = client.sendJSONDecode<ItemEnvelope>(Context::background(), Method::Put,
                                                     client.url("/api/v1/record"), "t", Item{"i<1>", 7});
  ASSERT_TRUE(decoded) << decoded.error().text();
  EXPECT_EQ(decoded->Content.ID, "new");
  // An empty map is still a body and must arrive as {}.
  ASSERT_TRUE(client.sendJSON(Context::background(), Method::Post, client.url("/api/v1/empty"), "t",
                              std::map<std::string, json::Value>{}));

  const auto recorded = server.requests();
  ASSERT_EQ(recorded.size(), 3u);
  EXPECT_EQ(recorded[0].method, "PATCH");
  EXPECT_EQ(recorded[0].body, R"({"Mid":true,"alpha":1,"nothing":null,"zeta":"last"})");
  EXPECT_EQ(recorded[1].method, "PUT");
  EXPECT_EQ(recorded[1].body, R"({"id":"i\u003c1\u003e","count":7})");
  EXPECT_EQ(recorded[2].body, "{}");
}

TEST(TransportTest, GetBinaryPacksContentTypeAndBase64) {
  // The length is given because the data contains a zero byte; without it the string would stop
  // after 8 of its 10 bytes. Ten bytes are three full groups and one left over, hence the two =
  // signs at the end of the Base64 text.
  const std::string bytes("\x89PNG\r\n\x1a\n\0\xff", 10);
  FakeServer server = answering(200, bytes, "image/png");
  const TestClient client(server.url());
  auto payload = client.getBinary(Context::background(), client.url("/api/v1/files/x"), "t");
  ASSERT_TRUE(payload) << payload.error().text();
  EXPECT_EQ(payload->ContentType, "image/png");
  EXPECT_EQ(payload->DataBase64, "iVBORw0KGgoA/w==");
  EXPECT_EQ(json::encode(*payload), R"({"content_type":"image/png","data_base64":"iVBORw0KGgoA/w=="})");

  // The raw reply leaves out Content-Type, which must come back as an empty string and not as a
  // guessed default. Three bytes fill one Base64 group, so there is no padding.
  RawServer untyped("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nConnection: close\r\n\r\nabc");
  const TestClient bare(untyped.url());
  auto plain = bare.getBinary(Context::background(), bare.url("/api/v1/files/y"), "t");
  ASSERT_TRUE(plain) << plain.error().text();
  EXPECT_EQ(plain->ContentType, "");
  EXPECT_EQ(plain->DataBase64, "YWJj");
}

std::vector<std::string> headerLines(const std::string& head) {
  std::vector<std::string> lines;
  std::size_t start = head.find("\r\n");
  while (start != std::string::npos) {
    const std::size_t end = head.find("\r\n", start + 2);
    const std::string line =
        head.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 2);
    // The transport's own framing headers.
    if (!line.starts_with("Host:") && !line.starts_with("Content-Length:")) lines.push_back(line);
    start = end;
  }
  return lines;
}

TEST(TransportTest, HelpersSendExactlyTheirHeadersInOrder) {
  // One canned reply serves all six calls: {} decodes into an Item with default fields and is also
  // acceptable as binary content.
  RawServer server(
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: "
      "close\r\n\r\n{}");
  const TestClient client(server.url());
  const auto ctx = Context::background();
  const std::string url = client.url("/api/v1/x");

  ASSERT_TRUE(client.getJSON<Item>(ctx, url, "tok"));
  ASSERT_TRUE(client.getJSON<Item>(ctx, url, ""));
  ASSERT_TRUE(client.sendJSONDecode<Item>(ctx, Method::Post, url, "tok", {{"a", 1}}));
  ASSERT_TRUE(client.sendJSONDecode<Item>(ctx, Method::Delete, url, "tok"));
  ASSERT_TRUE(client.sendJSON(ctx, Method::Patch, url, "", {{"a", 1}}));
  ASSERT_TRUE(client.getBinary(ctx, url, "tok"));

  const std::vector<std::vector<std::string>> expected = {
      {"Authorization: Bearer tok", "Accept: application/json"},
      {"Accept: application/json"},
      {"Authorization: Bearer tok", "Content-Type: application/json", "Accept: application/json"},
      {"Authorization: Bearer tok", "Accept: application/json"},
      {"Content-Type: application/json", "Accept: application/json"},
      {"Authorization: Bearer tok", "Accept: */*"},
  };
  const auto heads = server.heads();
  // The counts must agree before the loop uses one index for heads, expected and requestLines.
  ASSERT_EQ(heads.size(), expected.size());
  // The trailing blank makes sure the target ends there and has nothing appended.
  const char* requestLines[] = {"GET /api/v1/x ",    "GET /api/v1/x ",   "POST /api/v1/x ",
                                "DELETE /api/v1/x ", "PATCH /api/v1/x ", "GET /api/v1/x "};
  for (std::size_t i = 0; i < heads.size(); ++i) {
    EXPECT_TRUE(heads[i].starts_with(requestLines[i])) << heads[i];
    EXPECT_EQ(headerLines(heads[i]), expected[i]) << heads[i];
  }
}

TEST(TransportTest, TransportFailuresComeBackUnchanged) {
  FakeServer server;
  // The handler holds the request open until the server stops, so cancellation is what ends the
  // call.
  server.handle([&](const RecordedRequest&, httplib::Response&) { server.waitForStop(); });
  const TestClient client(server.url());
  auto [ctx, cancel] = Context::background().withCancel();
  // The thread holds its own copy of cancel. The pause lets the request get under way before it is
  // cancelled.
  std::thread canceller([cancel = cancel] {
    std::this_thread::sleep_for(50ms);
    cancel();
  });

  auto answer =
      client.getJSON<Item>(ctx, client.url("/api/v1/users/search", {{"q", "geheim"}}), "secret-token");
  // Joining comes before the fatal assertion: returning with a joinable std::thread would
  // terminate the whole test program.
  canceller.join();

  ASSERT_FALSE(answer);
  EXPECT_TRUE(answer.error().is(Context::canceledError()));
  // The URL is reported without its query, so neither the search term nor the bearer token shows
  // up in the text.
  EXPECT_EQ(answer.error().text(), "GET " + server.url() + "/api/v1/users/search: context canceled");
  EXPECT_FALSE(IsAPIErrorCode(answer.error(), {"AUTH_REQUIRED"}));
}

TEST(TransportTest, PathSegmentsAndQueriesAreEscaped) {
  // The slash must be escaped so that a value stays one segment. A space becomes %20 here, not +
  // as in queries, and characters such as $ & + : = @ pass unchanged.
  const std::pair<std::string, std::string> segments[] = {
      {"srv 1/backups", "srv%201%2Fbackups"}, {"AZaz09-_.~$&+:=@", "AZaz09-_.~$&+:=@"},
      {";,?%#\"'", "%3B%2C%3F%25%23%22%27"},  {"Grüße", "Gr%C3%BC%C3%9Fe"},
      {" padded ", "%20padded%20"},
  };
  for (const auto& [raw, escaped] : segments) EXPECT_EQ(escapePathSegment(raw), escaped) << raw;

  // Parameters are sorted by key, but equal keys keep their given order: b=2 stays ahead of b=1
  // after a=1 moves to the front.
  const std::pair<QueryParams, std::string> queries[] = {
      {{{"q", "a b&c"}}, "q=a+b%26c"},
      {{{"limit", "50"}, {"direction", "incoming"}}, "direction=incoming&limit=50"},
      {{{"b", "2"}, {"a", "1"}, {"b", "1"}}, "a=1&b=2&b=1"},
      {{{"x y", "ä/=+~"}}, "x+y=%C3%A4%2F%3D%2B~"},
  };
  for (const auto& [params, encoded] : queries) EXPECT_EQ(encodeQuery(params), encoded);

  FakeServer server = answering(204, "");
  const TestClient client(server.url());
  // Both encodings meet in one URL: the blank in the path is %20, the one in the query is +. The
  // server must see this target exactly, without a second round of escaping.
  const std::string url =
      client.url("/api/v1/gameservers/" + escapePathSegment("a/b c") + "/files", {{"q", "x y&z"}});
  EXPECT_EQ(url, server.url() + "/api/v1/gameservers/a%2Fb%20c/files?q=x+y%26z");
  ASSERT_TRUE(client.sendJSON(Context::background(), Method::Delete, url, "t"));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].target, "/api/v1/gameservers/a%2Fb%20c/files?q=x+y%26z");
}

TEST(TransportTest, PublicURLsAreMadeAbsolute) {
  const TestClient client("https://api.example.test");
  const TestClient slashed("https://api.example.test//");
  const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {" \t\n ", std::nullopt},
      {"\u00a0\u3000", std::nullopt},
      {"  /media/a b.png  ", "https://api.example.test/media/a b.png"},
      {"\u2003/media/x.png\u00a0", "https://api.example.test/media/x.png"},
      {"//cdn.example.test/a.png", "https://cdn.example.test/a.png"},
      {" https://cdn.example.test/a.png ", "https://cdn.example.test/a.png"},
      {"avatar.png", "avatar.png"},
      {"ä.png\u00e4", "ä.png\u00e4"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(client.normalisePublicURL(input), expected) << input.value_or("<absent>");
  }
  // Both trailing slashes of the base are removed, so the joined URL has a single one.
  EXPECT_EQ(slashed.normalisePublicURL("/x"), "https://api.example.test/x");
}

TEST(TransportTest, IsAPIErrorCodeLooksAtTheFirstAPIErrorOnly) {
  const Error apiError = decodeAPIError(401, errorEnvelope("AUTH_REQUIRED", "bitte anmelden", ""));
  // Two layers of wrapping check that the lookup follows the chain of causes down to the APIError.
  const Error wrapped = Error::wrap("session refresh", Error::wrap("account profile request", apiError));

  EXPECT_TRUE(IsAPIErrorCode(apiError, {"AUTH_REQUIRED"}));
  EXPECT_TRUE(IsAPIErrorCode(wrapped, {"INVALID_GRANT", "AUTH_REQUIRED"}));
  // Codes are compared whole and case-sensitively, and an empty list matches nothing.
  EXPECT_FALSE(IsAPIErrorCode(wrapped, {"auth_required"}));
  EXPECT_FALSE(IsAPIErrorCode(wrapped, {"AUTH"}));
  EXPECT_FALSE(IsAPIErrorCode(wrapped, {}));
  // An error that merely carries the same code text is no match, because it contains no APIError.
  EXPECT_FALSE(IsAPIErrorCode(Error::code("AUTH_REQUIRED"), {"AUTH_REQUIRED"}));
  EXPECT_FALSE(IsAPIErrorCode(Error::wrap("GET http://x/y", Context::canceledError()), {"AUTH_REQUIRED"}));
}

}  // namespace
}  // namespace tavonix::api
