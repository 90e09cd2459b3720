// ServerService's console, files, logs, mods, admins and SFTP: gates, local
// checks, what is sent, and the idempotency keys of the changes.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/json/record.hpp"
#include "services/server_fixture.hpp"
#include "services/server_service.hpp"
#include "support/endpoint_case.hpp"

namespace tavonix::services {
namespace {

using namespace server_test;
using testing::asJSON;

// Grants all four flags the gates look at. Cases that start from it can only be refused by the
// running test, while cases about a flag spell out their own JSON with that flag left out.
const std::string allCapabilities =
    R"({"console":{"read":true,"write":true},"files":{"read":true,"write":true}})";

// One answer that decodes as the result of every call of these tables.
const Answer toolAnswer{
    200, R"({"ok":true,"result":{},"operation":{"id":"op_1","type":"console.command"},)"
         R"("console":{"lines":["> say hi"],"command_ready":true},"gameserver_id":"srv_1",)"
         R"("root":"server","path":"cfg","items":[],"admins":[{"platform":"steam","userid":"7656",)"
         R"("name":"Lena","role":"admin","permission_level":80}],"mod":{"id":"mod_1","enabled":true},)"
         R"("server_password":{"configured":true,"version":8,"apply_status":"pending"},)"
         R"("sftp":{"status":"enabled"},"accepted":true})"};

// Builds entries that differ in userid and name, so order can be checked: admins(2) gives the
// userids 76560 and 76561. The count is what the limit tests vary: 20 entries pass, 21 are
// refused. The permission level of 80 is filled in so that a test can show it is missing from the
// request body.
std::vector<models::GameserverAdmin> admins(std::size_t count) {
  std::vector<models::GameserverAdmin> list;
  for (std::size_t i = 0; i < count; ++i) {
    list.push_back({"steam", "7656" + std::to_string(i), "Spieler " + std::to_string(i), "admin", 80});
  }
  return list;
}

// Feeds each call a prepared detail answer and checks both sides of the decision: the error it
// returns and the exact list of requests it sent. A refused call must stop after the detail read.
// A permitted call sends exactly one more request, with the same token.
TEST(ServerToolGateTest, DecidesFromOneDetailReadBeforeTheCall) {
  struct Case {
    const char* name;
    // Wraps a service call and turns its result into JSON through asJSON, so calls with different
    // result types fit in one table. Errors pass through and stay readable with error().text().
    Call call;
    // Body of the 200 answer to the detail read. It is the only input that changes between cases
    // sharing a lambda, so a different outcome must come from the online flag, the status or the
    // capabilities.
    std::string detail;
    std::string error;   // empty: the call is sent
    std::string action;  // the request after the detail read; empty: none
  };
  // The padded id is deliberate here and in most of the lambdas below. The expected targets are
  // the same as for a plain srv_1, so the id has to be trimmed before either path is built, the
  // detail read's as well as the action's.
  const auto console = [](const ServerService& s) { return asJSON(s.Console(" srv_1 ")); };
  const auto command = [](const ServerService& s) {
    return asJSON(s.SendConsoleCommand(" srv_1 ", "say hi"));
  };
  const auto files = [](const ServerService& s) { return asJSON(s.Files(" srv_1 ", "server", "cfg")); };
  // Empty content is a valid write that creates or leaves an empty file, so this call has to pass
  // the local checks and be decided by the files write flag alone.
  const auto write = [](const ServerService& s) {
    return asJSON(s.WriteFile(" srv_1 ", "server", "a.txt", ""));
  };
  const auto updateAdmins = [](const ServerService& s) {
    return asJSON(s.UpdateAdmins(" srv_1 ", admins(1)));
  };
  // The last argument picks the end of the path: true posts to /enable, false in disableMod below
  // posts to /disable. Both directions need a stopped server.
  const auto enableMod = [](const ServerService& s) {
    return asJSON(s.SetModEnabled(" srv_1 ", "mod_1", true));
  };
  const auto disableMod = [](const ServerService& s) {
    return asJSON(s.SetModEnabled("srv_1", "mod_1", false));
  };
  const auto deleteMod = [](const ServerService& s) { return asJSON(s.DeleteMod(" srv_1 ", "mod_1")); };
  // Version 7 and a non-empty password satisfy the local checks, which run before the token and
  // the detail read. With a bad value the call would end early and the running test would never be
  // reached.
  const auto password = [](const ServerService& s) {
    return asJSON(s.UpdatePassword(" srv_1 ", "7", "Geheim-42", false));
  };
  // Both signs of a running server are set here, the online flag and the status. The cases named
  // "admins while online" and "admins while RUNNING" set just one of them each, which shows that
  // either is enough to refuse.
  const std::string running = detailJSON(true, "running", allCapabilities);
  const std::string stopped = detailJSON(false, "stopped", allCapabilities);
  // The running test alone decides for mods, admins and the password; no
  // capability flag is consulted.
  const std::string stoppedBare = detailJSON(false, "stopped", "");
  // A case about a missing flag removes that flag and keeps the other three, so its error can be
  // traced to one cause. Absent capabilities count as not granted: with no capabilities in the
  // detail, console and file calls are refused, while admins, mods and the password still go
  // through on a stopped server. The status starting does not count as running.
  const Case cases[] = {
      // Console: read and write flags, no running test.
      {"console without read", console,
       detailJSON(true, "running", R"({"console":{"write":true},"files":{"read":true,"write":true}})"),
       "CONSOLE_READ_CAPABILITY_UNAVAILABLE", ""},
      {"console without capabilities", console, detailJSON(true, "running", ""),
       "CONSOLE_READ_CAPABILITY_UNAVAILABLE", ""},
      {"console", console, running, "", "GET " + serverPath + "/console"},
      {"command without write", command,
       detailJSON(true, "running", R"({"console":{"read":true},"files":{"read":true,"write":true}})"),
       "CONSOLE_WRITE_CAPABILITY_UNAVAILABLE", ""},
      {"command to a stopped server", command, stopped, "", "POST " + serverPath + "/console/commands"},
      // Files: read and write flags, no running test.
      {"list without read", files,
       detailJSON(false, "stopped", R"({"console":{"read":true,"write":true},"files":{"write":true}})"),
       "FILES_READ_CAPABILITY_UNAVAILABLE", ""},
      {"list while running", files, running, "", "GET " + serverPath + "/files?path=cfg&root=server"},
      {"write without write", write,
       detailJSON(false, "stopped", R"({"console":{"read":true,"write":true},"files":{"read":true}})"),
       "FILES_WRITE_CAPABILITY_UNAVAILABLE", ""},
      {"write without capabilities", write, stoppedBare, "FILES_WRITE_CAPABILITY_UNAVAILABLE", ""},
      {"write while running", write, running, "", "POST " + serverPath + "/files/write"},
      // Admins, mods, password: online, or "running" in any case.
      {"admins while online", updateAdmins, detailJSON(true, "stopped", allCapabilities),
       "SERVER_MUST_BE_STOPPED", ""},
      {"admins while RUNNING", updateAdmins, detailJSON(false, "RUNNING", allCapabilities),
       "SERVER_MUST_BE_STOPPED", ""},
      {"admins while starting", updateAdmins, detailJSON(false, "starting", ""), "",
       "PUT " + serverPath + "/admins"},
      {"admins while stopped", updateAdmins, stoppedBare, "", "PUT " + serverPath + "/admins"},
      {"enable mod while running", enableMod, running, "SERVER_MUST_BE_STOPPED", ""},
      {"enable mod while stopped", enableMod, stoppedBare, "", "POST " + serverPath + "/mods/mod_1/enable"},
      {"disable mod while Running", disableMod, detailJSON(false, "Running", ""), "SERVER_MUST_BE_STOPPED",
       ""},
      {"disable mod while stopped", disableMod, stoppedBare, "",
       "POST " + serverPath + "/mods/mod_1/disable"},
      {"delete mod while running", deleteMod, running, "SERVER_MUST_BE_STOPPED", ""},
      {"delete mod while stopped", deleteMod, stoppedBare, "", "DELETE " + serverPath + "/mods/mod_1"},
      {"password while running", password, running, "SERVER_MUST_BE_STOPPED", ""},
      {"password while stopped", password, stoppedBare, "", "PUT " + serverPath + "/secrets/server-password"},
  };
  // Every case gets its own fixture, so recorded requests and the token count start from zero.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The detail read has its own answer and any other request gets toolAnswer. A call that
    // slipped past its gate would therefore succeed and show up in the comparisons below instead
    // of failing for an unrelated reason.
    Fixture f({{detailTarget, {200, c.detail}}}, toolAnswer);
    const auto result = c.call(f.service());
    // Success maps to an empty text, so one comparison covers both outcomes: an unexpected error
    // prints its text, and an unexpected success shows up as an empty string against the expected
    // code.
    EXPECT_EQ(result ? "" : result.error().text(), c.error);
    // The detail read comes first in both outcomes. The comparison is on the whole list, so a
    // second detail read, a swapped order or an extra request fails as well.
    std::vector<std::string> expected{detailTarget};
    if (!c.action.empty()) expected.push_back(c.action);
    EXPECT_EQ(f.sent(), expected);
    // The detail read and the action share one token. Asking again between them would raise this
    // count to 2.
    EXPECT_EQ(f.tokenRequests, 1);
    const auto requests = f.api.requests();
    for (const auto& request : requests) EXPECT_EQ(request.header("Authorization"), "Bearer tok");
    // Only a change carries a key, and only once the gate let it through.
    if (requests.size() == 2 && requests[1].method != "GET") {
      // Exactly one key per change: none would leave the change without its idempotency key, and
      // two would make it unclear which one counts.
      EXPECT_EQ(keysIn(requests[1].body).size(), 1u);
    }
  }
}

// When the detail read fails there is nothing to decide from, so a gated call has to give up and
// must not treat the unknown state as permission. The error keeps the platform's code and message
// behind a prefix that names the failed step.
TEST(ServerToolGateTest, FailedDetailReadIsReturnedAndNothingElseSent) {
  // These are the gated calls, with arguments that pass the local checks, as otherwise the detail
  // read would not happen. An empty admin list is within the limit, an empty path lists the root,
  // and the version text null is accepted, unlike rev-7 in the local checks below.
  const Call calls[] = {
      [](const ServerService& s) { return asJSON(s.UpdateAdmins("srv_1", {})); },
      [](const ServerService& s) { return asJSON(s.Console("srv_1")); },
      [](const ServerService& s) { return asJSON(s.SendConsoleCommand("srv_1", "save")); },
      [](const ServerService& s) { return asJSON(s.Files("srv_1", "server", "")); },
      [](const ServerService& s) { return asJSON(s.WriteFile("srv_1", "server", "a.txt", "aGk=")); },
      [](const ServerService& s) { return asJSON(s.SetModEnabled("srv_1", "mod_1", true)); },
      [](const ServerService& s) { return asJSON(s.DeleteMod("srv_1", "mod_1")); },
      [](const ServerService& s) { return asJSON(s.UpdatePassword("srv_1", "null", "Geheim-42", false)); },
  };
  for (const Call& call : calls) {
    // toolAnswer stays in place for other requests, so a call that went on after the failed read
    // would come back as a success and be caught twice, by the missing error and by the extra
    // request.
    Fixture f({{detailTarget, notFound}}, toolAnswer);
    const auto result = call(f.service());
    EXPECT_EQ(result ? "" : result.error().text(), "gameserver detail request: NOT_FOUND: gone");
    EXPECT_EQ(f.sent(), std::vector<std::string>{detailTarget});
  }
}

// Fixes the order of refusal: first the server id, then the call's other arguments, then the
// token. Bad input therefore gives the same error whether or not anybody is signed in, and costs
// no network traffic.
TEST(ServerToolsTest, LocalChecksFailBeforeAnyTokenOrRequest) {
  struct Case {
    const char* name;
    Call call;
    std::string error;
  };
  const Case cases[] = {
      // The server id comes before every other check.
      {"Admins", [](const ServerService& s) { return asJSON(s.Admins(" ")); }, "SERVER_ID_REQUIRED"},
      {"UpdateAdmins, too many",
       [](const ServerService& s) { return asJSON(s.UpdateAdmins(" ", admins(21))); }, "SERVER_ID_REQUIRED"},
      {"Console", [](const ServerService& s) { return asJSON(s.Console("\t")); }, "SERVER_ID_REQUIRED"},
      {"RefreshConsole", [](const ServerService& s) { return asJSON(s.RefreshConsole("")); },
       "SERVER_ID_REQUIRED"},
      {"SendConsoleCommand, blank command",
       [](const ServerService& s) { return asJSON(s.SendConsoleCommand(" ", " ")); }, "SERVER_ID_REQUIRED"},
      {"FileRoots", [](const ServerService& s) { return asJSON(s.FileRoots("\u00a0")); },
       "SERVER_ID_REQUIRED"},
      {"Files, blank root", [](const ServerService& s) { return asJSON(s.Files(" ", " ", "")); },
       "SERVER_ID_REQUIRED"},
      {"ReadFile", [](const ServerService& s) { return asJSON(s.ReadFile(" ", "", "")); },
       "SERVER_ID_REQUIRED"},
      {"DownloadFile", [](const ServerService& s) { return asJSON(s.DownloadFile(" ", "", "")); },
       "SERVER_ID_REQUIRED"},
      {"WriteFile", [](const ServerService& s) { return asJSON(s.WriteFile(" ", "", "", "")); },
       "SERVER_ID_REQUIRED"},
      {"MakeDirectory", [](const ServerService& s) { return asJSON(s.MakeDirectory(" ", "server", "a")); },
       "SERVER_ID_REQUIRED"},
      {"RenameFile", [](const ServerService& s) { return asJSON(s.RenameFile(" ", "server", "", "")); },
       "SERVER_ID_REQUIRED"},
      {"DeleteFile", [](const ServerService& s) { return asJSON(s.DeleteFile(" ", "server", "")); },
       "SERVER_ID_REQUIRED"},
      {"Logs", [](const ServerService& s) { return asJSON(s.Logs(" ", 100)); }, "SERVER_ID_REQUIRED"},
      {"RefreshLogs", [](const ServerService& s) { return asJSON(s.RefreshLogs(" ")); },
       "SERVER_ID_REQUIRED"},
      {"DownloadLogs", [](const ServerService& s) { return asJSON(s.DownloadLogs(" ")); },
       "SERVER_ID_REQUIRED"},
      {"Mods", [](const ServerService& s) { return asJSON(s.Mods(" ")); }, "SERVER_ID_REQUIRED"},
      {"SetModEnabled", [](const ServerService& s) { return asJSON(s.SetModEnabled(" ", " ", true)); },
       "SERVER_ID_REQUIRED"},
      {"DeleteMod", [](const ServerService& s) { return asJSON(s.DeleteMod(" ", "")); },
       "SERVER_ID_REQUIRED"},
      {"PasswordStatus", [](const ServerService& s) { return asJSON(s.PasswordStatus(" ")); },
       "SERVER_ID_REQUIRED"},
      {"UpdatePassword, all invalid",
       [](const ServerService& s) { return asJSON(s.UpdatePassword(" ", "", "", false)); },
       "SERVER_ID_REQUIRED"},
      {"SFTP", [](const ServerService& s) { return asJSON(s.SFTP(" ")); }, "SERVER_ID_REQUIRED"},
      {"SetSFTPKey", [](const ServerService& s) { return asJSON(s.SetSFTPKey(" ", " ")); },
       "SERVER_ID_REQUIRED"},
      {"EnableManagedSFTP", [](const ServerService& s) { return asJSON(s.EnableManagedSFTP(" ")); },
       "SERVER_ID_REQUIRED"},
      {"DisableSFTP", [](const ServerService& s) { return asJSON(s.DisableSFTP(" ")); },
       "SERVER_ID_REQUIRED"},
      {"DownloadSFTPKey", [](const ServerService& s) { return asJSON(s.DownloadSFTPKey(" ")); },
       "SERVER_ID_REQUIRED"},
      {"SFTPPassword", [](const ServerService& s) { return asJSON(s.SFTPPassword("\u3000")); },
       "SERVER_ID_REQUIRED"},
      // The further checks, each before the token.
      {"UpdateAdmins with 21",
       [](const ServerService& s) { return asJSON(s.UpdateAdmins("srv_1", admins(21))); },
       "ADMINS_LIMIT_EXCEEDED"},
      {"SendConsoleCommand of blanks",
       [](const ServerService& s) { return asJSON(s.SendConsoleCommand("srv_1", " \t\u00a0")); },
       "CONSOLE_COMMAND_REQUIRED"},
      {"Files, empty root", [](const ServerService& s) { return asJSON(s.Files("srv_1", "", "cfg")); },
       "FILE_ROOT_REQUIRED"},
      {"Files, blank root", [](const ServerService& s) { return asJSON(s.Files("srv_1", "  ", "")); },
       "FILE_ROOT_REQUIRED"},
      // Reading, downloading and writing name a missing root as a missing path.
      {"ReadFile, empty root",
       [](const ServerService& s) { return asJSON(s.ReadFile("srv_1", "", "a.txt")); }, "FILE_PATH_REQUIRED"},
      {"ReadFile, blank path",
       [](const ServerService& s) { return asJSON(s.ReadFile("srv_1", "server", " ")); },
       "FILE_PATH_REQUIRED"},
      {"DownloadFile, blank root",
       [](const ServerService& s) { return asJSON(s.DownloadFile("srv_1", " ", "a.txt")); },
       "FILE_PATH_REQUIRED"},
      {"DownloadFile, empty path",
       [](const ServerService& s) { return asJSON(s.DownloadFile("srv_1", "server", "")); },
       "FILE_PATH_REQUIRED"},
      {"WriteFile, blank root",
       [](const ServerService& s) { return asJSON(s.WriteFile("srv_1", "\t", "a", "aGk=")); },
       "FILE_PATH_REQUIRED"},
      {"WriteFile, blank path",
       [](const ServerService& s) { return asJSON(s.WriteFile("srv_1", "server", " ", "aGk=")); },
       "FILE_PATH_REQUIRED"},
      // An empty path could mean the whole root: refused before the token.
      {"DeleteFile, empty path",
       [](const ServerService& s) { return asJSON(s.DeleteFile("srv_1", "server", "")); },
       "FILE_PATH_REQUIRED"},
      {"DeleteFile, blank path",
       [](const ServerService& s) { return asJSON(s.DeleteFile("srv_1", "server", " \n ")); },
       "FILE_PATH_REQUIRED"},
      {"RenameFile, blank from",
       [](const ServerService& s) { return asJSON(s.RenameFile("srv_1", "server", " ", "b.txt")); },
       "FILE_PATH_REQUIRED"},
      {"RenameFile, empty to",
       [](const ServerService& s) { return asJSON(s.RenameFile("srv_1", "server", "a.txt", "")); },
       "FILE_PATH_REQUIRED"},
      {"SetModEnabled, blank mod",
       [](const ServerService& s) { return asJSON(s.SetModEnabled("srv_1", " ", false)); },
       "MOD_ID_REQUIRED"},
      {"DeleteMod, empty mod", [](const ServerService& s) { return asJSON(s.DeleteMod("srv_1", "")); },
       "MOD_ID_REQUIRED"},
      {"DeleteMod, blank mod", [](const ServerService& s) { return asJSON(s.DeleteMod("srv_1", "\t")); },
       "MOD_ID_REQUIRED"},
      // The version before the password.
      {"UpdatePassword, empty version, empty password",
       [](const ServerService& s) { return asJSON(s.UpdatePassword("srv_1", "", "", false)); },
       "PASSWORD_VERSION_INVALID"},
      {"UpdatePassword, blank version",
       [](const ServerService& s) { return asJSON(s.UpdatePassword("srv_1", " ", "Geheim-42", false)); },
       "PASSWORD_VERSION_INVALID"},
      {"UpdatePassword, unquoted text",
       [](const ServerService& s) { return asJSON(s.UpdatePassword("srv_1", "rev-7", "Geheim-42", false)); },
       "PASSWORD_VERSION_INVALID"},
      {"UpdatePassword, two values",
       [](const ServerService& s) { return asJSON(s.UpdatePassword("srv_1", "7 8", "Geheim-42", true)); },
       "PASSWORD_VERSION_INVALID"},
      {"UpdatePassword, empty password",
       [](const ServerService& s) { return asJSON(s.UpdatePassword("srv_1", "7", "", false)); },
       "PASSWORD_REQUIRED"},
      {"SetSFTPKey, blank key", [](const ServerService& s) { return asJSON(s.SetSFTPKey("srv_1", " \n")); },
       "SFTP_PUBLIC_KEY_REQUIRED"},
  };
  // Runs each row against a service that has no token to give and no prepared answer, so only a
  // local check can produce the expected code.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nobody is signed in: a token request would fail differently.
    Fixture f({}, toolAnswer);
    // The token has to be replaced before the call runs. AUTH_REQUIRED is not the expected error
    // of any row, so a check that moved behind the token request would show up in the text
    // comparison.
    f.token = fail("AUTH_REQUIRED");
    const auto result = c.call(f.service());
    EXPECT_EQ(result ? "" : result.error().text(), c.error);
    // The error text alone would not reveal a token that was requested and then ignored, so the
    // count is checked as well.
    EXPECT_EQ(f.tokenRequests, 0);
    EXPECT_TRUE(f.api.requests().empty());
  }
}

// The counterpart to the local checks: here the arguments are acceptable, so the token is the
// first thing that can fail. Gated and ungated calls are mixed, which shows that the token is
// fetched before the detail read as well. The error gets no prefix, unlike a failed detail read.
TEST(ServerToolsTest, TokenFailureIsReturnedUnchangedAndSendsNothing) {
  // Some arguments sit right at the edge of what is accepted: 20 admins is the highest count that
  // passes, and MakeDirectory goes on even with an empty root and path.
  const Call calls[] = {
      [](const ServerService& s) { return asJSON(s.UpdateAdmins("srv_1", admins(20))); },
      [](const ServerService& s) { return asJSON(s.SendConsoleCommand("srv_1", "save")); },
      [](const ServerService& s) { return asJSON(s.ReadFile("srv_1", "server", "a.txt")); },
      [](const ServerService& s) { return asJSON(s.DeleteFile("srv_1", "server", "a.txt")); },
      [](const ServerService& s) { return asJSON(s.MakeDirectory("srv_1", "", "")); },
      [](const ServerService& s) { return asJSON(s.SetSFTPKey("srv_1", "ssh-ed25519 AAAA")); },
      [](const ServerService& s) { return asJSON(s.SFTPPassword("srv_1")); },
  };
  for (const Call& call : calls) {
    Fixture f({}, toolAnswer);
    f.token = fail("AUTH_REQUIRED");
    const auto result = call(f.service());
    EXPECT_EQ(result ? "" : result.error().text(), "AUTH_REQUIRED");
    // One request for a token and no second try after the failure.
    EXPECT_EQ(f.tokenRequests, 1);
    EXPECT_TRUE(f.api.requests().empty());
  }
}

// These calls do not depend on the server's state or capabilities, so no detail read may precede
// them. Each row pins the method, the target, the body and how the answer is turned into the
// result.
TEST(ServerToolsTest, UngatedCallsSendOneRequest) {
  struct Case {
    const char* name;
    Call call;
    std::string request;
    std::string body;  // exact, with the key written as KEY; empty: no body
    // Each row brings its own answer, because the result is checked too and the shared one would
    // not show which fields are taken over or dropped.
    Answer answer;
    // Calls that return no data show up as null. Where a whole object is given, its closing brace
    // also proves what was left out: the applied field in the Admins answer must not reach the
    // result.
    std::string result;  // the result as JSON, or a part of it
  };
  // Values worth tracing: a line count of 0 is raised to 20 and 10000 is cut to 500. In a query a
  // space becomes a plus sign, so "a b.txt" is sent as a+b.txt. The two bytes 00 and ff come back
  // as AP8= in Base64; their length is given explicitly because the zero byte would otherwise end
  // the string. An answer of accepted false is still a success with the value false. The SFTP
  // password keeps its outer blanks, since trimming would change the credential.
  const Case cases[] = {
      {"Admins",
       [](const ServerService& s) { return asJSON(s.Admins(" srv_1 ")); },
       "GET " + serverPath + "/admins",
       "",
       {200, R"({"admins":[],"roles":["admin"],"platforms":["steam"],"applied":true})"},
       R"({"admins":[],"roles":["admin"],"platforms":["steam"]})"},
      {"RefreshConsole",
       [](const ServerService& s) { return asJSON(s.RefreshConsole("srv_1")); },
       "POST " + serverPath + "/console/refresh",
       "",
       {202, R"({"accepted":false,"operation":null})"},
       "false"},
      {"FileRoots",
       [](const ServerService& s) { return asJSON(s.FileRoots("srv_1")); },
       "GET " + serverPath + "/files/roots",
       "",
       {200, R"({"roots":[{"name":"logs","read_only":true}],"count":1})"},
       R"([{"name":"logs","read_only":true}])"},
      {"ReadFile, trimmed",
       [](const ServerService& s) { return asJSON(s.ReadFile("srv_1", " config ", " a b.txt ")); },
       "GET " + serverPath + "/files/read?path=a+b.txt&root=config",
       "",
       {200, R"({"path":"a b.txt","size_bytes":2,"encoding":"utf-8","content":"hi"})"},
       R"("content":"hi")"},
      {"DownloadFile",
       [](const ServerService& s) { return asJSON(s.DownloadFile("srv_1", "server", "w.bin")); },
       "GET " + serverPath + "/files/download?path=w.bin&root=server",
       "",
       {200, std::string("\x00\xff", 2), "application/octet-stream"},
       R"({"content_type":"application/octet-stream","data_base64":"AP8="})"},
      // Root and path are the platform's to judge here, empty ones included.
      {"MakeDirectory, empty",
       [](const ServerService& s) { return asJSON(s.MakeDirectory("srv_1", " ", " ")); },
       "POST " + serverPath + "/files/mkdir",
       R"({"idempotency_key":"KEY","path":"","root":""})",
       {201, R"({"ok":true,"result":{}})"},
       "null"},
      {"MakeDirectory, trimmed",
       [](const ServerService& s) { return asJSON(s.MakeDirectory("srv_1", " server ", " mods/neu ")); },
       "POST " + serverPath + "/files/mkdir",
       R"({"idempotency_key":"KEY","path":"mods/neu","root":"server"})",
       {201, R"({"ok":true,"result":{}})"},
       "null"},
      {"RenameFile",
       [](const ServerService& s) { return asJSON(s.RenameFile("srv_1", " server", "a.txt ", " b.txt")); },
       "POST " + serverPath + "/files/rename",
       R"({"from":"a.txt","idempotency_key":"KEY","root":"server","to":"b.txt"})",
       {200, R"({"ok":true,"result":{}})"},
       "null"},
      // The root may be empty; only the path must be there.
      {"DeleteFile",
       [](const ServerService& s) { return asJSON(s.DeleteFile("srv_1", " ", " old.txt ")); },
       "POST " + serverPath + "/files/delete",
       R"({"idempotency_key":"KEY","path":"old.txt","root":""})",
       {200, R"({"ok":true,"result":{}})"},
       "null"},
      {"Logs below the window",
       [](const ServerService& s) { return asJSON(s.Logs("srv_1", 0)); },
       "GET " + serverPath + "/logs?lines=20",
       "",
       {200, R"({"logs":["a"],"count":1})"},
       R"("count":1)"},
      {"Logs above the window",
       [](const ServerService& s) { return asJSON(s.Logs("srv_1", 10000)); },
       "GET " + serverPath + "/logs?lines=500",
       "",
       {200, R"({"logs":[],"count":0})"},
       R"("count":0)"},
      {"RefreshLogs",
       [](const ServerService& s) { return asJSON(s.RefreshLogs("srv_1")); },
       "POST " + serverPath + "/logs/refresh",
       "",
       {202, R"({"accepted":true})"},
       "true"},
      {"DownloadLogs",
       [](const ServerService& s) { return asJSON(s.DownloadLogs("srv_1")); },
       "GET " + serverPath + "/logs/download",
       "",
       {200, "ok\n", "text/plain"},
       R"({"content_type":"text/plain","data_base64":"b2sK"})"},
      {"Mods",
       [](const ServerService& s) { return asJSON(s.Mods("srv_1")); },
       "GET " + serverPath + "/mods",
       "",
       {200, R"({"mods":[{"id":"mod_1"}],"capabilities":{"mods_allowed":true}})"},
       R"("mods_allowed":true)"},
      {"PasswordStatus",
       [](const ServerService& s) { return asJSON(s.PasswordStatus("srv_1")); },
       "GET " + serverPath + "/secrets/server-password",
       "",
       {200, R"({"server_password":{"configured":true,"version":3},"applied":true})"},
       R"("version":3)"},
      {"SFTP",
       [](const ServerService& s) { return asJSON(s.SFTP("srv_1")); },
       "GET " + serverPath + "/sftp",
       "",
       {200, R"({"sftp":{"status":"disabled"}})"},
       R"("status":"disabled")"},
      // The key is trimmed, its format not checked.
      {"SetSFTPKey",
       [](const ServerService& s) { return asJSON(s.SetSFTPKey("srv_1", "\n ssh-ed25519 AAAA x@y \n")); },
       "PUT " + serverPath + "/sftp",
       R"({"idempotency_key":"KEY","public_key":"ssh-ed25519 AAAA x@y"})",
       {200, R"({"sftp":{"status":"enabled"}})"},
       R"("status":"enabled")"},
      // These two change something but send no key.
      {"EnableManagedSFTP",
       [](const ServerService& s) { return asJSON(s.EnableManagedSFTP("srv_1")); },
       "POST " + serverPath + "/sftp/managed",
       "",
       {200, R"({"sftp":{"status":"enabled","managed_key":true}})"},
       R"("managed_key":true)"},
      {"DisableSFTP",
       [](const ServerService& s) { return asJSON(s.DisableSFTP("srv_1")); },
       "DELETE " + serverPath + "/sftp",
       "",
       {200, R"({"sftp":{"status":"disabled"}})"},
       "null"},
      {"DownloadSFTPKey",
       [](const ServerService& s) { return asJSON(s.DownloadSFTPKey("srv_1")); },
       "GET " + serverPath + "/sftp/key",
       "",
       {200, "-----BEGIN-----", "application/x-pem-file"},
       R"({"content_type":"application/x-pem-file","data_base64":"LS0tLS1CRUdJTi0tLS0t"})"},
      {"SFTPPassword",
       [](const ServerService& s) { return asJSON(s.SFTPPassword("srv_1")); },
       "GET " + serverPath + "/sftp/password",
       "",
       {200, R"({"credential":{"kind":"sftp_password","value":" s3cret "}})"},
       R"({"kind":"sftp_password","value":" s3cret "})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the expected request is given an answer, with no shared one to fall back on.
    Fixture f({{c.request, c.answer}});
    const auto result = c.call(f.service());
    // Has to be an ASSERT, as the lines below read the value out of the result. It also ends the
    // test, so rows after a failing one are not run.
    ASSERT_TRUE(result) << result.error().text();
    // Searches for the expected piece in the written JSON, so a row can name just the field that
    // matters and need not repeat a record's other fields.
    EXPECT_NE(json::write(*result).find(c.result), std::string::npos) << json::write(*result);
    EXPECT_EQ(f.sent(), std::vector<std::string>{c.request});
    EXPECT_EQ(f.tokenRequests, 1);
    const auto requests = f.api.requests();
    // Guards the access to the first request below; with an empty list the index would be out of
    // range.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer tok");
    // The key differs on every run, so keyless puts KEY in its place and the rest of the body can
    // be compared character by character, including the alphabetical order of its fields.
    EXPECT_EQ(keyless(requests[0].body), c.body);
    // Ties the key to the body: a row without a body must send no key, even where the method is
    // POST or DELETE, and a row with a body must send exactly one.
    EXPECT_EQ(keysIn(requests[0].body).size(), c.body.empty() ? 0u : 1u);
  }
}

// Checks the second request of the gated calls, after a detail read that lets them through. Names,
// ids, paths and commands lose their outer blanks, while file content is passed on exactly as
// given.
TEST(ServerToolsTest, GatedCallsSendTheirArgumentsTrimmedOrAsGiven) {
  struct Case {
    const char* name;
    Call call;
    std::string request;
    std::string body;  // exact, with the key written as KEY; empty: no body
  };
  // Trimming touches only the ends: "  say  hi \n" becomes "say  hi" with both inner spaces kept.
  // Encoding depends on the place: a space in a mod id is part of the path and becomes %20, while
  // the slash of cfg/a sits in the query and becomes %2F. An empty admin list is sent as an empty
  // array, not refused or left out.
  const Case cases[] = {
      {"command trimmed",
       [](const ServerService& s) { return asJSON(s.SendConsoleCommand("srv_1", "  say  hi \n")); },
       "POST " + serverPath + "/console/commands", R"({"command":"say  hi","idempotency_key":"KEY"})"},
      // An empty or blank path lists the root and is left out of the query.
      {"files at the root", [](const ServerService& s) { return asJSON(s.Files("srv_1", " server ", "  ")); },
       "GET " + serverPath + "/files?root=server", ""},
      {"files in a folder",
       [](const ServerService& s) { return asJSON(s.Files("srv_1", "server", " cfg/a ")); },
       "GET " + serverPath + "/files?path=cfg%2Fa&root=server", ""},
      // The content is the file's bytes in Base64 and goes out untouched.
      {"write",
       [](const ServerService& s) { return asJSON(s.WriteFile("srv_1", " server ", " w.bin ", " AP8=\n")); },
       "POST " + serverPath + "/files/write",
       R"({"content":" AP8=\n","idempotency_key":"KEY","path":"w.bin","root":"server"})"},
      {"write empty",
       [](const ServerService& s) { return asJSON(s.WriteFile("srv_1", "server", "leer.txt", "")); },
       "POST " + serverPath + "/files/write",
       R"({"content":"","idempotency_key":"KEY","path":"leer.txt","root":"server"})"},
      // Order and entries as given; the permission level stays home.
      {"admins", [](const ServerService& s) { return asJSON(s.UpdateAdmins("srv_1", admins(2))); },
       "PUT " + serverPath + "/admins",
       R"({"admins":[{"name":"Spieler 0","platform":"steam","role":"admin","userid":"76560"},)"
       R"({"name":"Spieler 1","platform":"steam","role":"admin","userid":"76561"}],"idempotency_key":"KEY"})"},
      {"no admins", [](const ServerService& s) { return asJSON(s.UpdateAdmins("srv_1", {})); },
       "PUT " + serverPath + "/admins", R"({"admins":[],"idempotency_key":"KEY"})"},
      {"twenty admins", [](const ServerService& s) { return asJSON(s.UpdateAdmins("srv_1", admins(20))); },
       "PUT " + serverPath + "/admins", ""},
      {"mod trimmed",
       [](const ServerService& s) { return asJSON(s.SetModEnabled("srv_1", " mod 1 ", true)); },
       "POST " + serverPath + "/mods/mod%201/enable", R"({"idempotency_key":"KEY"})"},
      {"mod removal trimmed", [](const ServerService& s) { return asJSON(s.DeleteMod("srv_1", " mod_1\t")); },
       "DELETE " + serverPath + "/mods/mod_1", R"({"idempotency_key":"KEY"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A stopped server with all capabilities passes both kinds of gate, the flags for console and
    // files and the running test for admins and mods, so one detail answer serves the whole table.
    Fixture f({{detailTarget, {200, detailJSON(false, "stopped", allCapabilities)}}}, toolAnswer);
    const auto result = c.call(f.service());
    ASSERT_TRUE(result) << result.error().text();
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(f.sent(), (std::vector<std::string>{detailTarget, c.request}));
    const auto requests = f.api.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The body is compared only where the row gives one. For twenty admins it is enough that the
    // request goes out, since that row is about the limit and not about the content.
    if (!c.body.empty()) {
      EXPECT_EQ(keyless(requests[1].body), c.body);
    }
  }
}

// Uses answers that differ from what was sent, so a result built from the arguments would be
// noticed.
TEST(ServerToolsTest, ResultsComeFromThePlatformsAnswer) {
  Fixture f({{detailTarget, {200, detailJSON(false, "stopped", allCapabilities)}}}, toolAnswer);
  // One service makes all four calls in a row. Each is gated, and the stopped server with all
  // capabilities lets each of them through.
  const ServerService s = f.service();
  const auto operation = s.SendConsoleCommand("srv_1", "say hi");
  ASSERT_TRUE(operation) << operation.error().text();
  EXPECT_EQ(operation->ID, "op_1");
  // Sends an empty list but expects the one admin from toolAnswer. The permission level of 80 is
  // read from the answer although it is never part of a request.
  const auto saved = s.UpdateAdmins("srv_1", {});
  ASSERT_TRUE(saved) << saved.error().text();
  // There are two layers to unwrap: the result says whether the call succeeded, and the optional
  // inside it says whether the answer held a list. Both are asserted before the list is read.
  ASSERT_TRUE(saved->has_value());
  ASSERT_EQ((*saved)->size(), 1u);
  EXPECT_EQ((*saved)->at(0).PermissionLevel, 80);
  const auto mod = s.SetModEnabled("srv_1", "mod_1", true);
  ASSERT_TRUE(mod) << mod.error().text();
  EXPECT_NE(json::write(json::toValue(*mod)).find(R"("id":"mod_1")"), std::string::npos);
  const auto status = s.UpdatePassword("srv_1", "7", "Geheim-42", false);
  ASSERT_TRUE(status) << status.error().text();
  EXPECT_TRUE(status->Configured);
  // Version 7 went out with the request and 8 comes back in the answer, so the new one must be
  // returned. It is compared as a JSON value because the version is kept in that form and not as a
  // plain integer.
  EXPECT_EQ(status->Version, json::Value(8));

  // A command the platform accepted without an operation gives the empty record.
  Fixture bare(
      {{detailTarget, {200, detailJSON(true, "running", allCapabilities)}},
       {"POST " + serverPath + "/console/commands", {202, R"({"accepted":true,"operation":null})"}}});
  // Here the operation is null, yet the call still succeeds. A caller cannot treat success as
  // proof that there is an operation to follow and has to expect a record with nothing filled in.
  const auto empty = bare.service().SendConsoleCommand("srv_1", "save");
  ASSERT_TRUE(empty) << empty.error().text();
  EXPECT_EQ(json::toValue(*empty), json::toValue(models::CustomerOperation{}));
}

// Calls each keyed change twice with the same arguments and collects all the keys in one set. A
// key derived from the arguments, or kept for the lifetime of the service, would turn up a second
// time and fail.
TEST(ServerToolsTest, EveryChangeCarriesItsOwnFreshKey) {
  // Holds the changes that send an idempotency key. EnableManagedSFTP and DisableSFTP are absent
  // because they send none, and so are the refresh calls, which go out without a body.
  const Call keyed[] = {
      [](const ServerService& s) { return asJSON(s.UpdateAdmins("srv_1", admins(1))); },
      [](const ServerService& s) { return asJSON(s.SendConsoleCommand("srv_1", "save")); },
      [](const ServerService& s) { return asJSON(s.WriteFile("srv_1", "server", "a.txt", "aGk=")); },
      [](const ServerService& s) { return asJSON(s.MakeDirectory("srv_1", "server", "neu")); },
      [](const ServerService& s) { return asJSON(s.RenameFile("srv_1", "server", "a.txt", "b.txt")); },
      [](const ServerService& s) { return asJSON(s.DeleteFile("srv_1", "server", "a.txt")); },
      [](const ServerService& s) { return asJSON(s.SetModEnabled("srv_1", "mod_1", false)); },
      [](const ServerService& s) { return asJSON(s.DeleteMod("srv_1", "mod_1")); },
      [](const ServerService& s) { return asJSON(s.UpdatePassword("srv_1", "7", "Geheim-42", false)); },
      [](const ServerService& s) { return asJSON(s.SetSFTPKey("srv_1", "ssh-ed25519 AAAA")); },
  };
  // Lives outside the loop so that keys are compared across different calls and different
  // services, not just within one pair.
  std::set<std::string> seen;
  for (const Call& call : keyed) {
    Fixture f({{detailTarget, {200, detailJSON(false, "stopped", allCapabilities)}}}, toolAnswer);
    const ServerService s = f.service();
    // Two identical calls.
    for (int i = 0; i < 2; ++i) {
      // Both rounds use the same service and must both succeed, since a repeat by the caller
      // counts as a new change and not as a resend of the first.
      const auto result = call(s);
      ASSERT_TRUE(result) << result.error().text();
    }
    for (const auto& request : f.api.requests()) {
      // Skips the detail reads of the gated calls. A gated pair records four requests and leaves
      // two to check, an ungated pair records just those two.
      if (request.method == "GET") continue;
      const auto keys = keysIn(request.body);
      ASSERT_EQ(keys.size(), 1u) << request.body;
      // The second member of what insert returns is false when the key was already in the set,
      // which is how a repeat is detected.
      EXPECT_TRUE(seen.insert(keys[0]).second) << "key used twice: " << keys[0];
    }
  }
  // Catches what the loop cannot: a call that sent no change at all would simply add nothing. Ten
  // calls made twice must leave 20 different keys.
  EXPECT_EQ(seen.size(), 2 * std::size(keyed));
}

}  // namespace
}  // namespace tavonix::services
