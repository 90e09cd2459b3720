/*
 * Drives an SSOClient against loopback fake servers and checks both directions: the exact form
 * bytes and headers it sends, and the result or error it makes of each answer. Each server built
 * by answering gives one fixed reply, the client is pointed at its url(), and the recorded
 * requests are read back once the calls are done. Authorization URLs are plain strings, so their
 * test needs no server. Failures are told apart by how their text begins and by whether an
 * APIError can be found inside the error.
 */
#include "api/sso_client.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "api/api_error.hpp"
#include "support/fake_server.hpp"

namespace tavonix::api {
namespace {

using namespace std::chrono_literals;
using testing::FakeServer;
using testing::RecordedRequest;

Context tenSeconds() {
  return Context::background().withTimeout(10s);
}

// The handler captures status and body by copy because it runs after this function has returned.
// An empty body skips set_content, so the reply carries no JSON content type either.
FakeServer answering(int status, std::string body) {
  return FakeServer([status, body](const RecordedRequest&, httplib::Response& response) {
    response.status = status;
    if (!body.empty()) response.set_content(body, "application/json");
  });
}

TEST(SSOClientTest, AuthorizationURLSortsAndEscapesItsParameters) {
  const SSOClient client("https://sso.example");
  // A device name of only blanks, here " \t", drops device_name altogether, and false leaves out
  // prompt. The other parameters come out in alphabetical order whatever the argument order.
  EXPECT_EQ(client.AuthorizationURL("http://127.0.0.1:4711/callback", "CH", "ST", " \t", false),
            "https://sso.example/api/v1/auth/sso/authorize?client_id=halvenkor-tavonix&code_challenge=CH"
            "&code_challenge_method=S256&redirect_uri=http%3A%2F%2F127.0.0.1%3A4711%2Fcallback"
            "&response_type=code&scope=identity+offline_access&state=ST");
  // With both optional parts present they sort in between code_challenge_method and redirect_uri.
  // A space becomes +, the slash %2F, and the middle dot its two UTF-8 bytes, %C2%B7.
  EXPECT_EQ(client.AuthorizationURL("r", "c", "s", "Tavonix · my host · linux/amd64", true),
            "https://sso.example/api/v1/auth/sso/authorize?client_id=halvenkor-tavonix&code_challenge=c"
            "&code_challenge_method=S256&device_name=Tavonix+%C2%B7+my+host+%C2%B7+linux%2Famd64"
            "&prompt=login&redirect_uri=r&response_type=code&scope=identity+offline_access&state=s");
}

TEST(SSOClientTest, TokenRequestsSendTheirFormsAndDecodeTheAnswer) {
  // The unknown key "extra" and the text after the closing brace must not disturb decoding; the
  // first JSON value alone counts.
  FakeServer server = answering(
      200, R"({"token_type":"Bearer","access_token":"at","expires_in":900,"refresh_token":"rt",)"
           R"("refresh_expires_in":3600,"scope":"identity offline_access","extra":1} trailing text)");
  const SSOClient client(server.url());

  auto exchanged =
      client.ExchangeCode(tenSeconds(), "the code", "http://127.0.0.1:1/callback", "ver", " dev ");
  ASSERT_TRUE(exchanged) << exchanged.error().text();
  EXPECT_EQ(exchanged->AccessToken, "at");
  EXPECT_EQ(exchanged->ExpiresIn, 900);
  EXPECT_EQ(exchanged->RefreshToken, "rt");
  EXPECT_EQ(exchanged->RefreshExpiresIn, 3600);
  EXPECT_EQ(exchanged->Scope, "identity offline_access");
  EXPECT_EQ(exchanged->TokenType, "Bearer");
  // A blank device name removes the field from the form, while " dev " above is sent untrimmed as
  // +dev+. Blankness decides only whether the field is sent.
  ASSERT_TRUE(client.ExchangeCode(tenSeconds(), "c", "r", "v", "  "));
  // The characters + / = have to be percent-encoded, since a bare + in a form body would be read
  // back as a space.
  ASSERT_TRUE(client.Refresh(tenSeconds(), "old+/="));

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const RecordedRequest& sent : requests) {
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/api/v1/auth/sso/token");
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent.header("Accept"), "application/json");
    // Token requests identify themselves by client_id in the form, so no Authorization header may
    // appear.
    EXPECT_EQ(sent.header("Authorization"), std::nullopt);
  }
  EXPECT_EQ(requests[0].body,
            "client_id=halvenkor-tavonix&code=the+code&code_verifier=ver&device_name=+dev+"
            "&grant_type=authorization_code&redirect_uri=http%3A%2F%2F127.0.0.1%3A1%2Fcallback");
  EXPECT_EQ(
      requests[1].body,
      "client_id=halvenkor-tavonix&code=c&code_verifier=v&grant_type=authorization_code&redirect_uri=r");
  EXPECT_EQ(requests[2].body,
            "client_id=halvenkor-tavonix&grant_type=refresh_token&refresh_token=old%2B%2F%3D");
}

TEST(SSOClientTest, TokenAnswersThatAreNotUsableFail) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::string error;
  };
  // The rows with status 200 fail while the body is decoded or checked. The others fail on their
  // status: a readable envelope supplies code and message, otherwise the text is HTTP_ERROR with
  // the status phrase. The 70000-character message runs past 64 KiB, so the cut leaves incomplete
  // JSON and the row falls back to "Bad Request".
  const Case cases[] = {
      {"empty object", 200, "{}", "token response missing access token"},
      {"wrong type", 200, R"({"access_token":"at","expires_in":"soon"})", "decode token response: "},
      {"empty body", 200, "", "decode token response: "},
      {"rejected grant", 400, R"({"error":{"code":"INVALID_GRANT","message":"abgelaufen","request_id":"q"}})",
       "INVALID_GRANT: abgelaufen"},
      {"no envelope", 503, "<html>busy</html>", "HTTP_ERROR: Service Unavailable"},
      {"envelope cut at 64 KiB", 400,
       R"({"error":{"code":"INVALID_GRANT","message":")" + std::string(70000, 'x') + R"("}})",
       "HTTP_ERROR: Bad Request"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer server = answering(c.status, c.body);
    auto answer = SSOClient(server.url()).Refresh(tenSeconds(), "rt");
    ASSERT_FALSE(answer);
    // Only the start is compared because the decoder's own detail follows "decode token response:
    // ".
    EXPECT_TRUE(answer.error().text().starts_with(c.error)) << answer.error().text();
    const APIError* api = answer.error().find<APIError>();
    // An APIError must be present exactly when the server refused the request; an unusable 200
    // answer must not look like a refusal.
    EXPECT_EQ(api != nullptr, c.status != 200);
    if (api != nullptr) {
      EXPECT_EQ(api->StatusCode, c.status);
    }
  }
  FakeServer rejecting = answering(400, R"({"error":{"code":"INVALID_GRANT","message":"m"}})");
  auto rejected = SSOClient(rejecting.url()).ExchangeCode(tenSeconds(), "c", "r", "v", "");
  ASSERT_FALSE(rejected);
  EXPECT_TRUE(IsAPIErrorCode(rejected.error(), {"INVALID_GRANT"}));
}

TEST(SSOClientTest, TransportFailuresAreWrappedAndKeepTheirCause) {
  FakeServer server;
  // The handler blocks until the server is stopped, so no answer can arrive and only the client's
  // deadline ends the request.
  server.handle([&](const RecordedRequest&, httplib::Response&) { server.waitForStop(); });
  const SSOClient client(server.url());
  const Context expired = Context::background().withTimeout(50ms);

  auto token = client.Refresh(expired, "secret-refresh");
  ASSERT_FALSE(token);
  EXPECT_TRUE(token.error().text().starts_with("token request: POST " + server.url()))
      << token.error().text();
  EXPECT_TRUE(token.error().is(Context::deadlineExceededError()));
  // The message names the method and URL but must not leak the refresh token from the form body.
  EXPECT_EQ(token.error().text().find("secret-refresh"), std::string::npos);

  auto revoked = client.Revoke(expired, "secret-refresh");
  ASSERT_FALSE(revoked);
  EXPECT_TRUE(revoked.error().text().starts_with("revoke request: ")) << revoked.error().text();

  auto info = client.UserInfo(expired, "secret-access");
  ASSERT_FALSE(info);
  EXPECT_TRUE(info.error().text().starts_with("userinfo request: ")) << info.error().text();
  EXPECT_EQ(info.error().text().find("secret-access"), std::string::npos);
}

TEST(SSOClientTest, RevokeSucceedsOnlyWith204) {
  FakeServer noContent = answering(204, "");
  const SSOClient client(noContent.url());
  // A blank token counts as already revoked: the call succeeds without sending anything, which the
  // empty recording confirms.
  EXPECT_TRUE(client.Revoke(tenSeconds(), " \t "));
  EXPECT_TRUE(noContent.requests().empty());
  EXPECT_TRUE(client.Revoke(tenSeconds(), "rt 1"));
  const auto requests = noContent.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/api/v1/auth/sso/revoke");
  EXPECT_EQ(requests[0].body, "token=rt+1");
  EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
  // A successful revocation has no body to decode, and the request carries no Accept header.
  EXPECT_EQ(requests[0].header("Accept"), std::nullopt);

  // Even a 200 is a failure here. The body holds no error envelope, so the status phrase becomes
  // the message, giving "HTTP_ERROR: OK".
  FakeServer ok = answering(200, R"({"revoked":true})");
  auto plain = SSOClient(ok.url()).Revoke(tenSeconds(), "rt");
  ASSERT_FALSE(plain);
  EXPECT_EQ(plain.error().text(), "HTTP_ERROR: OK");

  // An error envelope is honoured even under status 200, and its code and message replace the
  // fallback.
  FakeServer enveloped = answering(200, R"({"error":{"code":"REVOKE_FAILED","message":"nein"}})");
  auto withEnvelope = SSOClient(enveloped.url()).Revoke(tenSeconds(), "rt");
  ASSERT_FALSE(withEnvelope);
  EXPECT_EQ(withEnvelope.error().text(), "REVOKE_FAILED: nein");
}

TEST(SSOClientTest, UserInfoSendsTheBearerTokenAndDecodes) {
  // The key is spelled "ID" on purpose: decoding still fills the field, while encoding below
  // writes the lower-case "id". The absent permissions stay nullopt and are left out of the
  // encoded text instead of appearing as null.
  FakeServer server = answering(200, R"({"ID":"usr_1","email":"a@b.de","roles":["customer"]})");
  auto info = SSOClient(server.url()).UserInfo(tenSeconds(), "at");
  ASSERT_TRUE(info) << info.error().text();
  EXPECT_EQ(info->ID, "usr_1");
  EXPECT_EQ(info->Email, "a@b.de");
  EXPECT_EQ(info->Roles, (std::vector<std::string>{"customer"}));
  EXPECT_EQ(info->Permissions, std::nullopt);
  EXPECT_EQ(json::encode(*info), R"({"id":"usr_1","email":"a@b.de","roles":["customer"]})");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/api/v1/auth/sso/userinfo");
  EXPECT_EQ(requests[0].header("Authorization"), "Bearer at");
  EXPECT_EQ(requests[0].header("Accept"), "application/json");

  FakeServer broken = answering(200, R"({"id":7})");
  auto undecodable = SSOClient(broken.url()).UserInfo(tenSeconds(), "at");
  ASSERT_FALSE(undecodable);
  EXPECT_TRUE(undecodable.error().text().starts_with("decode userinfo: ")) << undecodable.error().text();

  FakeServer rejecting = answering(401, R"({"error":{"code":"OAUTH_TOKEN_INVALID","message":"abgelaufen"}})");
  auto rejected = SSOClient(rejecting.url()).UserInfo(tenSeconds(), "at");
  ASSERT_FALSE(rejected);
  EXPECT_EQ(rejected.error().text(), "OAUTH_TOKEN_INVALID: abgelaufen");
}

}  // namespace
}  // namespace tavonix::api
