/*
 * Checks the account calls of CustomerClient from both ends, the request that goes out and the
 * value or error that comes back. Plain JSON endpoints are rows of one table handed to
 * testing::runEndpointCase, each pairing a call with its expected method, target and body and with
 * a canned answer. The avatar upload has its own fixture, because its multipart body has to be
 * inspected part by part on a FakeServer. The profile and privacy texts are shared between rows,
 * so changing one of them changes what several cases expect.
 */
#include <gtest/gtest.h>

#include <string>

#include "api/api_error.hpp"
#include "core/json/text.hpp"
#include "support/endpoint_case.hpp"
#include "support/fake_server.hpp"

namespace tavonix::api {
namespace {

using testing::asJSON;
using testing::EndpointCase;
using testing::FakeServer;
using testing::RecordedRequest;

// The avatar address has no scheme and is padded with blanks, so a client that merely copied it
// would not produce profileResult. Several members are left out on purpose to show what absence
// turns into.
constexpr const char* profileAnswer =
    R"({"profile":{"id":"u1","email":"a@b.de","username":"neo","avatar_url":" //cdn.example/a.png ","account_status":"active"}})";
// The profile envelope is gone, the avatar address is trimmed and has gained the https scheme.
// Absent members come out in two ways: display_name, phone and locale as null, but
// customer_status, created_at and updated_at as empty strings.
constexpr const char* profileResult =
    R"({"id":"u1","email":"a@b.de","username":"neo","display_name":null,"company_name":null,"phone":null,)"
    R"("avatar_url":"https://cdn.example/a.png","locale":null,"customer_number":null,"account_status":"active",)"
    R"("customer_status":"","created_at":"","updated_at":""})";
constexpr const char* privacyAnswer =
    R"({"privacy":{"presence_visibility":"friends","activity_visibility":"nobody","join_visibility":"friends","updated_at":"2026-05-01T10:00:00Z"}})";
// The same members and values as in privacyAnswer, only without the outer privacy object.
constexpr const char* privacyResult =
    R"({"presence_visibility":"friends","activity_visibility":"nobody","join_visibility":"friends","updated_at":"2026-05-01T10:00:00Z"})";

// Builds the call for one limit. The limit is captured by value because the lambda is stored in
// the table and runs long after this function has returned. The rows use 50, which passes
// unchanged, 0, which is sent as 1, and 1000, which is sent as 200.
auto securityEvents(std::int64_t limit) {
  return [limit](const CustomerClient& c, const Context& ctx) {
    return asJSON(c.SecurityEvents(ctx, "tok", limit));
  };
}

// The result "null" has two meanings here: the password change and the account deletion have no
// value to return, while SecurityEvents gives null when the answer has no events member. An empty
// events list stays "[]", so the two must not be merged. A numeric event id comes back as text, 42
// as "42".
const EndpointCase accountCases[] = {
    {.name = "AccountProfile",
     .call = [](const CustomerClient& c, const Context& ctx) { return asJSON(c.AccountProfile(ctx, "tok")); },
     .method = "GET",
     .target = "/api/v1/account/profile",
     .answer = profileAnswer,
     .result = profileResult,
     .errorPrefix = "account profile request"},
    {.name = "UpdateAccountProfile sends every member, absent ones as null",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // Four of the six members stay unset, and the expected body still names them as null.
           models::AccountProfileUpdate update;
           update.Username = "neo";
           update.Locale = "de-DE";
           return asJSON(c.UpdateAccountProfile(ctx, "tok", update));
         },
     .method = "PATCH",
     .target = "/api/v1/account/profile",
     .body =
         R"({"username":"neo","display_name":null,"company_name":null,"phone":null,"avatar_url":null,"locale":"de-DE"})",
     .answer = profileAnswer,
     .result = profileResult,
     .errorPrefix = "account profile update"},
    {.name = "DeleteAccountAvatar",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.DeleteAccountAvatar(ctx, "tok")); },
     .method = "DELETE",
     .target = "/api/v1/account/avatar",
     .answer = profileAnswer,
     .result = profileResult,
     .errorPrefix = "account avatar delete"},
    {.name = "ChangeAccountPassword ignores the answer",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           return asJSON(c.ChangeAccountPassword(ctx, "tok", "alt-geheim", "neu-geheim"));
         },
     .method = "POST",
     .target = "/api/v1/account/password",
     .body = R"({"current_password":"alt-geheim","new_password":"neu-geheim"})",
     .answer = "",
     .status = 204,
     .result = "null",
     .errorPrefix = "account password update"},
    {.name = "AccountPrivacy",
     .call = [](const CustomerClient& c, const Context& ctx) { return asJSON(c.AccountPrivacy(ctx, "tok")); },
     .method = "GET",
     .target = "/api/v1/account/privacy",
     .answer = privacyAnswer,
     .result = privacyResult,
     .errorPrefix = "account privacy request"},
    {.name = "UpdateAccountPrivacy sends the visibilities in record order without updated_at",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // The timestamp differs from the one in privacyAnswer, so the expected result can only
           // come from the answer and not from an echo of this argument. It must also be missing
           // from the body.
           const models::AccountPrivacy privacy{"friends", "nobody", "friends", "2026-01-01T00:00:00Z"};
           return asJSON(c.UpdateAccountPrivacy(ctx, "tok", privacy));
         },
     .method = "PATCH",
     .target = "/api/v1/account/privacy",
     .body =
         R"({"presence_visibility":"friends","activity_visibility":"nobody","join_visibility":"friends"})",
     .answer = privacyAnswer,
     .result = privacyResult,
     .errorPrefix = "account privacy update"},
    {.name = "SecurityEvents",
     .call = securityEvents(50),
     .method = "GET",
     .target = "/api/v1/account/security-events?limit=50",
     .answer = R"({"events":[{"id":42,"type":"login","success":true,"ip_address":"203.0.113.7"}],"count":1})",
     .result =
         R"([{"id":"42","type":"login","success":true,"ip_address":"203.0.113.7","user_agent":null,"created_at":""}])",
     .errorPrefix = "account security events request"},
    {.name = "SecurityEvents clamps 0 to 1 and keeps an absent list absent",
     .call = securityEvents(0),
     .method = "GET",
     .target = "/api/v1/account/security-events?limit=1",
     .answer = R"({"count":0})",
     .result = "null",
     .errorPrefix = "account security events request"},
    {.name = "SecurityEvents clamps 1000 to 200",
     .call = securityEvents(1000),
     .method = "GET",
     .target = "/api/v1/account/security-events?limit=200",
     .answer = R"({"events":[]})",
     .result = "[]",
     .errorPrefix = "account security events request"},
    {.name = "DeleteAccount",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.DeleteAccount(ctx, "tok", "a@b.de")); },
     .method = "DELETE",
     .target = "/api/v1/account",
     .body = R"({"confirm_email":"a@b.de"})",
     .answer = "",
     .status = 204,
     .result = "null",
     .errorPrefix = "delete account"},
};

TEST(AccountEndpointsTest, Table) {
  for (const EndpointCase& row : accountCases) testing::runEndpointCase(row);
}

// Shares a context and an image among the upload tests. The explicit length 8 keeps the whole
// signature: the string has a NUL as its seventh byte, and without the length it would end after
// six.
class AvatarUploadTest : public ::testing::Test {
 protected:
  Context ctx = Context::background().withTimeout(std::chrono::seconds(10));
  // Binary content with bytes that look like form syntax.
  const std::string image = std::string("\x89PNG\r\n\0\x1a", 8) + "\r\n--x--\r\n";
};

TEST_F(AvatarUploadTest, SendsOneFilePartAndNormalisesTheAvatar) {
  FakeServer server([](const RecordedRequest&, httplib::Response& response) {
    response.set_content(profileAnswer, "application/json");
  });
  const CustomerClient client(server.url());

  const auto profile = client.UploadAccountAvatar(ctx, "tok", image, "avatar.png", "image/png");

  ASSERT_TRUE(profile) << profile.error().text();
  EXPECT_EQ(json::encode(*profile), profileResult);
  const auto requests = server.requests();
  // The ASSERT guards the front() below, which needs a non-empty list, and also catches an upload
  // sent twice.
  ASSERT_EQ(requests.size(), 1u);
  const RecordedRequest& sent = requests.front();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.target, "/api/v1/account/avatar");
  EXPECT_EQ(sent.header("Authorization"), "Bearer tok");
  EXPECT_EQ(sent.header("Accept"), "application/json");
  // The boundary itself is not pinned, only that one is announced. A missing header becomes an
  // empty string and fails the check.
  EXPECT_TRUE(sent.header("Content-Type").value_or("").starts_with("multipart/form-data; boundary="));
  ASSERT_EQ(sent.parts.size(), 1u);
  EXPECT_EQ(sent.parts[0].name, "avatar");
  EXPECT_EQ(sent.parts[0].filename, "avatar.png");
  EXPECT_EQ(sent.parts[0].content_type, "image/png");
  // The image contains a NUL, line breaks and dashes like those of a closing boundary, so equality
  // shows that it is neither cut short nor split.
  EXPECT_EQ(sent.parts[0].content, image);
}

TEST_F(AvatarUploadTest, FileNameCannotBreakOutOfItsHeader) {
  FakeServer server([](const RecordedRequest&, httplib::Response& response) {
    response.set_content(profileAnswer, "application/json");
  });
  const CustomerClient client(server.url());

  ASSERT_TRUE(client.UploadAccountAvatar(ctx, "tok", image, "a\"b\r\nX: y.png", "image/png"));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_EQ(requests.front().parts.size(), 1u);
  // The quote becomes %22, CR becomes %0D and LF becomes %0A, while the colon and the blank stay.
  // Unescaped, the quote would end the filename and the line break would start a header named X.
  EXPECT_EQ(requests.front().parts[0].filename, "a%22b%0D%0AX: y.png");
  EXPECT_EQ(requests.front().parts[0].content, image);
}

struct AvatarFailureCase {
  std::string name;
  int status;
  std::string body;
  std::string expected;
  bool apiError;  // the APIError stays detectable under the text
};

TEST_F(AvatarUploadTest, Failures) {
  // Takes the wording from the parser itself, so the last case follows it if the message changes.
  const std::string emptyBodyMessage = json::parse("", json::Trailing::Ignore).error().text();
  const AvatarFailureCase cases[] = {
      {"an API error comes back without a prefix", 409,
       R"({"error":{"code":"AVATAR_TOO_LARGE","message":"zu groß","request_id":"r1"}})",
       "AVATAR_TOO_LARGE: zu groß", true},
      {"a failure status without an error body", 502, "<html>", "HTTP_ERROR: Bad Gateway", true},
      {"an empty success body", 200, "", "decode avatar response: " + emptyBodyMessage, false},
  };
  const testing::EndpointCall upload = [&](const CustomerClient& c, const Context& callCtx) {
    return asJSON(c.UploadAccountAvatar(callCtx, "tok", image, "avatar.jpg", "image/jpeg"));
  };
  for (const AvatarFailureCase& row : cases) {
    SCOPED_TRACE(row.name);
    const auto profile = testing::callAnswered(upload, row.status, row.body);
    ASSERT_FALSE(profile);
    EXPECT_EQ(profile.error().text(), row.expected);
    // Both codes are offered, so the check holds for the 409 and the 502 row and fails for the
    // decode error, which comes from a 200 answer and is no API error.
    EXPECT_EQ(IsAPIErrorCode(profile.error(), {"AVATAR_TOO_LARGE", "HTTP_ERROR"}), row.apiError);
  }
}

TEST_F(AvatarUploadTest, TransportFailureCarriesTheUploadPrefix) {
  std::string deadURL;
  {
    // The inner block destroys the server before the client calls it, and deadURL keeps its
    // address beyond that.
    const FakeServer gone;
    deadURL = gone.url();
  }
  const CustomerClient client(deadURL);

  const auto profile = client.UploadAccountAvatar(ctx, "secret-token-4711", image, "avatar.png", "image/png");

  ASSERT_FALSE(profile);
  // Only the start is compared, since the rest depends on how the connection fails.
  EXPECT_TRUE(profile.error().text().starts_with("account avatar upload: ")) << profile.error().text();
  EXPECT_EQ(profile.error().text().find("secret-token-4711"), std::string::npos);
}

}  // namespace
}  // namespace tavonix::api
