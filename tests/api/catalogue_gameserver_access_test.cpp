/*
 * Exercises the CustomerClient calls for a gameserver's password, its admins and its SFTP access.
 * Two tables of EndpointCase rows describe the request each call should send and the result it
 * should make of the answer, and one test runs each table. The remaining tests use answeredWith,
 * which sets up a server for one answer and makes one call against it. They cover answers that
 * arrive with a success status but must still fail: unusable password credentials and bodies that
 * are not JSON.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/endpoint_case.hpp"
#include "support/fake_server.hpp"

namespace tavonix::api {
namespace {

using testing::asJSON;
using testing::EndpointCase;

// Sent for the read and for the updates alike. The "applied" member outside server_password is not
// part of the expected result, and last_error_code and last_applied_at are missing on purpose.
constexpr const char* passwordAnswer =
    R"({"applied":false,"server_password":{"configured":true,"version":5,"applied_version":4,)"
    R"("apply_status":"pending","updated_at":"2025-01-02T10:00:00Z"}})";
// Only the inner object is left, with the two missing members as null. The versions 5 and 4
// differ, so mixing up version and applied_version would show.
constexpr const char* passwordResult =
    R"({"configured":true,"version":5,"applied_version":4,"apply_status":"pending","last_error_code":null,)"
    R"("updated_at":"2025-01-02T10:00:00Z","last_applied_at":null})";
// Leaves out several members. The GameserverSFTP row shows what becomes of them: missing flags
// such as shell turn into false, while missing texts such as chroot turn into null.
constexpr const char* sftpAnswer =
    R"({"sftp":{"status":"active","host":"sftp.example.test","port":2222,"public_ready":true,)"
    R"("username":"gs1","authentication":"password","managed_key":true,"password_available":true}})";

// Builds the rows for one endpoint that differ only in password, clear flag and expected body. The
// password is optional because absent and empty mean different things here: std::nullopt leaves
// the member out of the body, while an empty string is sent as "password":"".
EndpointCase passwordUpdate(std::string name, std::optional<std::string> password, bool clear,
                            std::string body) {
  return {.name = std::move(name),
          .call =
              [password, clear](const CustomerClient& c, const Context& ctx) {
                // The version 5 must reappear as expected_version and the last argument as
                // idempotency_key in the body each row gives. Password and clear are captured by
                // copy, since the call runs after passwordUpdate has returned.
                return asJSON(c.UpdateGameserverPassword(ctx, "tok", "gs1", json::Value(5), password, clear,
                                                         "tavonix-k1"));
              },
          .method = "PUT",
          .target = "/api/v1/gameservers/gs1/secrets/server-password",
          .body = std::move(body),
          .answer = passwordAnswer,
          .result = passwordResult,
          .errorPrefix = "update gameserver password"};
}

// With clear set, the body has "clear":true and no password, even though "geheim" was passed; with
// clear unset, the member is left out rather than sent as false. The members of the expected
// bodies are in alphabetical order, not in the order of the arguments. Designated initialisers
// must follow the order in which EndpointCase declares its members, so a new row has to keep the
// sequence used here.
const EndpointCase passwordAndAdminCases[] = {
    {.name = "GameserverPassword",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverPassword(ctx, "tok", "gs1")); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/secrets/server-password",
     .answer = passwordAnswer,
     .result = passwordResult,
     .errorPrefix = "gameserver password status"},
    passwordUpdate("UpdateGameserverPassword with a password", "geheim 1", false,
                   R"({"expected_version":5,"idempotency_key":"tavonix-k1","password":"geheim 1"})"),
    passwordUpdate("UpdateGameserverPassword with an empty password", "", false,
                   R"({"expected_version":5,"idempotency_key":"tavonix-k1","password":""})"),
    passwordUpdate("UpdateGameserverPassword clear wins over a password", "geheim", true,
                   R"({"clear":true,"expected_version":5,"idempotency_key":"tavonix-k1"})"),
    passwordUpdate("UpdateGameserverPassword with neither", std::nullopt, false,
                   R"({"expected_version":5,"idempotency_key":"tavonix-k1"})"),
    {.name = "GameserverAdmins",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverAdmins(ctx, "tok", "gs1")); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/admins",
     .answer = R"({"applied":true,"admins":[{"platform":"steam","userid":"7656","name":"Ada","role":"admin",)"
               R"("permission_level":100}],"roles":["admin","moderator"],"platforms":["steam"]})",
     .result = R"({"admins":[{"platform":"steam","userid":"7656","name":"Ada","role":"admin",)"
               R"("permission_level":100}],"roles":["admin","moderator"],"platforms":["steam"]})",
     .errorPrefix = "gameserver admins request"},
    {.name = "UpdateGameserverAdmins leaves the permission level out and keeps the order",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // Both admins carry a permission level, so its absence from the expected body shows
           // that it is dropped and not merely unset. Steam comes before epic, which sorting by
           // platform would reverse.
           const std::vector<models::GameserverAdmin> admins{{.Platform = "steam",
                                                              .UserID = "7656",
                                                              .Name = "Ada",
                                                              .Role = "admin",
                                                              .PermissionLevel = 100},
                                                             {.Platform = "epic",
                                                              .UserID = "e-1",
                                                              .Name = "Bo",
                                                              .Role = "moderator",
                                                              .PermissionLevel = 50}};
           // The answer lists Ada alone although two admins were sent, and the expected result has
           // Ada alone as well: the list comes from the answer, not from the argument.
           return asJSON(c.UpdateGameserverAdmins(ctx, "tok", "gs1", admins, "tavonix-k2"));
         },
     .method = "PUT",
     .target = "/api/v1/gameservers/gs1/admins",
     .body =
         R"({"admins":[{"name":"Ada","platform":"steam","role":"admin","userid":"7656"},)"
         R"({"name":"Bo","platform":"epic","role":"moderator","userid":"e-1"}],"idempotency_key":"tavonix-k2"})",
     .answer =
         R"({"applied":false,"admins":[{"platform":"steam","userid":"7656","name":"Ada","role":"admin",)"
         R"("permission_level":100}]})",
     .result = R"([{"platform":"steam","userid":"7656","name":"Ada","role":"admin","permission_level":100}])",
     .errorPrefix = "update gameserver admins"},
    {.name = "UpdateGameserverAdmins with none sends an empty array",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // An empty list still has to be sent as "admins":[], neither left out nor null.
           return asJSON(c.UpdateGameserverAdmins(ctx, "tok", "gs1", {}, "tavonix-k3"));
         },
     .method = "PUT",
     .target = "/api/v1/gameservers/gs1/admins",
     .body = R"({"admins":[],"idempotency_key":"tavonix-k3"})",
     .answer = R"({"admins":[]})",
     .result = "[]",
     .errorPrefix = "update gameserver admins"},
};

const EndpointCase sftpCases[] = {
    {.name = "GameserverSFTP",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverSFTP(ctx, "tok", "gs1")); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/sftp",
     .answer = sftpAnswer,
     .result =
         R"({"status":"active","host":"sftp.example.test","port":2222,"public_ready":true,"username":"gs1",)"
         R"("public_key_fingerprint":null,"authentication":"password","shell":false,"chroot":null,)"
         R"("instance_scoped":false,"managed_key":true,"private_key_available":false,)"
         R"("password_available":true,"password_state":null})",
     .errorPrefix = "gameserver sftp request"},
    {.name = "SetGameserverSFTPKey",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // The key line is passed on whole, including the "ada@pc" at its end. This row gives no
           // result; the conversion of the same answer is spelled out in the GameserverSFTP row.
           return asJSON(
               c.SetGameserverSFTPKey(ctx, "tok", "gs1", "ssh-ed25519 AAAAC3 ada@pc", "tavonix-k4"));
         },
     .method = "PUT",
     .target = "/api/v1/gameservers/gs1/sftp",
     .body = R"({"idempotency_key":"tavonix-k4","public_key":"ssh-ed25519 AAAAC3 ada@pc"})",
     .answer = sftpAnswer,
     .errorPrefix = "gameserver sftp key update"},
    {.name = "EnableManagedGameserverSFTP",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.EnableManagedGameserverSFTP(ctx, "tok", "gs1")); },
     .method = "POST",
     .target = "/api/v1/gameservers/gs1/sftp/managed",
     .answer = sftpAnswer,
     .errorPrefix = "enable managed gameserver sftp"},
    {.name = "DisableGameserverSFTP",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.DisableGameserverSFTP(ctx, "tok", "gs1")); },
     .method = "DELETE",
     .target = "/api/v1/gameservers/gs1/sftp",
     .answer = R"({"sftp":{"status":"disabled"}})",
     .result = "null",
     .errorPrefix = "disable gameserver sftp"},
    {.name = "DownloadGameserverSFTPKey",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.DownloadGameserverSFTPKey(ctx, "tok", "gs1")); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/sftp/key",
     .answer = "-----BEGIN-----",
     .result = R"({"content_type":"application/json","data_base64":"LS0tLS1CRUdJTi0tLS0t"})",
     .accept = "*/*"},
    {.name = "GameserverSFTPPassword",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverSFTPPassword(ctx, "tok", "gs1")); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/sftp/password",
     .answer = R"({"credential":{"kind":"sftp_password","value":"  s3cret  "}})",
     .result = R"({"kind":"sftp_password","value":"  s3cret  "})",
     .errorPrefix = "gameserver sftp password"},
};

TEST(GameserverAccessEndpointsTest, PasswordAndAdminTable) {
  // The two tables have a test each, so a test filter can run one group without the other.
  for (const EndpointCase& row : passwordAndAdminCases) testing::runEndpointCase(row);
}

TEST(GameserverAccessEndpointsTest, SFTPTable) {
  for (const EndpointCase& row : sftpCases) testing::runEndpointCase(row);
}

// Answers to a successful exchange, for the checks below.
struct AnswerCase {
  // Shown by SCOPED_TRACE where a test loops over several answers, to tell which one failed.
  std::string name;
  int status;
  // Empty means that no content is set on the response at all.
  std::string body;
};

// The server lives for this one call, so answers can't affect each other. Only the result leaves
// the function; what the server recorded is gone afterwards, so a test that needs the requests
// must set up its own server.
Result<json::Value> answeredWith(
    const AnswerCase& answer,
    const std::function<Result<json::Value>(const CustomerClient&, const Context&)>& call) {
  // The handler borrows answer by reference. That holds because the server is destroyed when this
  // function returns, while the caller's object, even a temporary, still exists.
  testing::FakeServer server([&](const testing::RecordedRequest&, httplib::Response& response) {
    response.status = answer.status;
    // set_content also sets a content type, so skipping it gives the 204 case neither body nor
    // type from here.
    if (!answer.body.empty()) response.set_content(answer.body, "application/json");
  });
  const CustomerClient client(server.url());
  // The ten seconds begin with each call, so a long list of cases doesn't use up a common
  // deadline.
  return call(client, Context::background().withTimeout(std::chrono::seconds(10)));
}

TEST(GameserverAccessEndpointsTest, SFTPPasswordRejectsAnUnusableCredentialWithoutShowingIt) {
  // Status 200 and valid JSON throughout, so the refusal comes from the credential itself. The
  // kind must match "sftp_password" with its case, the value must not be empty, and a null
  // credential is treated like a missing one.
  const AnswerCase answers[] = {
      {"other kind", 200, R"({"credential":{"kind":"ssh_key","value":"hunter2"}})"},
      {"kind in other case", 200, R"({"credential":{"kind":"SFTP_PASSWORD","value":"hunter2"}})"},
      {"empty value", 200, R"({"credential":{"kind":"sftp_password","value":""}})"},
      {"null credential", 200, R"({"credential":null})"},
      {"no credential", 200, R"({})"},
  };
  for (const AnswerCase& answer : answers) {
    SCOPED_TRACE(answer.name);
    const auto result = answeredWith(answer, [](const CustomerClient& c, const Context& ctx) {
      return asJSON(c.GameserverSFTPPassword(ctx, "tok", "gs1"));
    });
    ASSERT_FALSE(result);
    // Compared for equality, so a text that quoted the received "hunter2" would fail the test.
    EXPECT_EQ(result.error().text(), "gameserver sftp password: invalid credential response");
    // An attached cause would be a second place where the received value could turn up, so there
    // must be none.
    EXPECT_EQ(result.error().cause(), nullptr);
  }
}

TEST(GameserverAccessEndpointsTest, ReadAndDroppedAnswersMustBeJSON) {
  using Call = std::function<Result<json::Value>(const CustomerClient&, const Context&)>;
  // The first member serves twice: it names the case in the trace and begins the expected error
  // text. Disabling gives no data back, as its table row shows, yet its answer still has to be
  // JSON.
  const std::pair<std::string, Call> operations[] = {
      {"disable gameserver sftp",
       [](const CustomerClient& c, const Context& ctx) {
         return asJSON(c.DisableGameserverSFTP(ctx, "tok", "gs1"));
       }},
      {"gameserver file write",
       [](const CustomerClient& c, const Context& ctx) {
         return asJSON(c.WriteGameserverFile(ctx, "tok", "gs1", "server", "a", "b", "tavonix-k"));
       }},
      {"delete gameserver mod",
       [](const CustomerClient& c, const Context& ctx) {
         return asJSON(c.DeleteGameserverMod(ctx, "tok", "gs1", "m1", "tavonix-k"));
       }},
  };
  for (const auto& [prefix, call] : operations) {
    SCOPED_TRACE(prefix);
    // A 204 without a body counts as success for HTTP but leaves nothing to decode. For the first
    // operation the text is "disable gameserver sftp: decode response: unexpected end of JSON
    // input".
    const auto empty = answeredWith({"204", 204, ""}, call);
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().text(), prefix + ": decode response: unexpected end of JSON input");
    const auto notJSON = answeredWith({"text", 200, "ok"}, call);
    ASSERT_FALSE(notJSON);
    // Only the beginning is fixed. What follows is the decoder's own description of the bad text
    // "ok", which is printed if the check fails.
    EXPECT_TRUE(notJSON.error().text().starts_with(prefix + ": decode response: ")) << notJSON.error().text();
  }
}

}  // namespace
}  // namespace tavonix::api
