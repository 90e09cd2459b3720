/*
 * Checks what ServerService refuses, what it sends and what it returns, using a fake customer API
 * that answers by method and target and records the requests. Most tests are tables whose rows
 * hold a call as a lambda; asJSON gives calls with different result types one common type, so a
 * single loop can run them on a new Fixture per row. The checks follow the path of a call: local
 * argument checks, then the token, then for gated actions one detail read that decides, and last
 * the action itself. The recorded request list shows at which of these steps a call ended.
 */
#include "services/server_service.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "api/api_error.hpp"
#include "core/json/record.hpp"
#include "services/server_fixture.hpp"
#include "support/endpoint_case.hpp"

namespace tavonix::services {
namespace {

using namespace server_test;
using testing::asJSON;

// With each flag set, a row using this text can be refused only by the running test. Rows about a
// missing or false flag write their own capabilities instead. The adjacent literals are joined
// into one JSON text.
const std::string allCapabilities =
    R"({"lifecycle":{"start":true,"stop":true,"status":true,"restart":true},)"
    R"("backups":{"list":true,"create":true,"restore":true,"delete":true},"settings":{"read":true,"write":true}})";

// One answer that decodes as the result of every gated action.
const Answer actionAnswer{
    200, R"({"gameserver":{"id":"srv_1","name":"Lenas Valheim","observed_state":"starting"},)"
         R"("backup":{"id":"bak_1","status":"queued"},"backups":[{"id":"bak_1"}],)"
         R"("settings":{"version":8}})"};

// A std::map iterates in key order, so max_players comes before motd. The request bodies expected
// further down are compared as exact text and rely on that.
const std::map<std::string, json::Value> someSettings{{"max_players", 10}, {"motd", "Hallo"}};

// Each row pairs one detail record with one action. Where a record breaks two rules at once, the
// expected error shows which is checked first: creating a backup on a running server without the
// create flag must report the missing capability, not the running server.
TEST(ServerGateTest, DecidesFromOneDetailReadBeforeTheAction) {
  struct Case {
    const char* name;
    Call call;
    std::string detail;
    std::string error;   // empty: the action is sent
    std::string action;  // the request after the detail read; empty: none
  };
  // The blanks around the ids are deliberate input: the expected targets contain the bare "srv_1"
  // and "bak_1", so an id that was not trimmed would show up in the recorded path.
  const auto start = [](const ServerService& s) { return asJSON(s.Start(" srv_1 ")); };
  const auto update = [](const ServerService& s) { return asJSON(s.Update(" srv_1 ")); };
  const auto reinstall = [](const ServerService& s) { return asJSON(s.Reinstall(" srv_1 ")); };
  const auto createBackup = [](const ServerService& s) { return asJSON(s.CreateBackup(" srv_1 ")); };
  const auto restoreBackup = [](const ServerService& s) {
    return asJSON(s.RestoreBackup(" srv_1 ", " bak_1 "));
  };
  const auto deleteBackup = [](const ServerService& s) {
    return asJSON(s.DeleteBackup(" srv_1 ", "\tbak_1"));
  };
  // The version has to be valid here. It is checked locally, and an invalid one would end the call
  // before the detail read that this test is about.
  const auto updateSettings = [](const ServerService& s) {
    return asJSON(s.UpdateSettings(" srv_1 ", "7", false, someSettings));
  };
  // Both records have the full set of flags and differ only in online and the observed state.
  // Their desired state is "running" in both, so the stopped one also shows that the desired state
  // does not block an action.
  const std::string running = detailJSON(true, "running", allCapabilities);
  const std::string stopped = detailJSON(false, "stopped", allCapabilities);
  const std::string server = "/api/v1/gameservers/srv_1";
  // A flag that is absent counts like one that is false, and so does a record with no capabilities
  // at all. Update and reinstall are the exception: they ask for no flag, so they are sent even
  // when the record has none. "starting" with online false does not count as running, while online
  // true does, even when the observed state says "stopped".
  const Case cases[] = {
      // Lifecycle: only the matching flag counts, the running state does not.
      {"start with the flag false", start,
       detailJSON(false, "stopped",
                  R"({"lifecycle":{"start":false,"stop":true,"status":true,"restart":true}})"),
       "LIFECYCLE_CAPABILITY_UNAVAILABLE", ""},
      {"start without capabilities", start, detailJSON(false, "stopped", ""),
       "LIFECYCLE_CAPABILITY_UNAVAILABLE", ""},
      {"start of a running server", start, running, "", "POST " + server + "/start"},
      {"stop of a stopped server", [](const ServerService& s) { return asJSON(s.Stop("srv_1")); }, stopped,
       "", "POST " + server + "/stop"},
      {"status without its flag", [](const ServerService& s) { return asJSON(s.RefreshStatus("srv_1")); },
       detailJSON(false, "stopped", R"({"lifecycle":{"start":true,"stop":true,"restart":true}})"),
       "LIFECYCLE_CAPABILITY_UNAVAILABLE", ""},
      {"status", [](const ServerService& s) { return asJSON(s.RefreshStatus("srv_1")); }, stopped, "",
       "POST " + server + "/status"},
      {"restart", [](const ServerService& s) { return asJSON(s.Restart("srv_1")); }, running, "",
       "POST " + server + "/restart"},
      // Maintenance: the running test alone, online or "running" in any case.
      {"update while online", update, detailJSON(true, "stopped", allCapabilities), "SERVER_MUST_BE_STOPPED",
       ""},
      {"update while RUNNING", update, detailJSON(false, "RUNNING", allCapabilities),
       "SERVER_MUST_BE_STOPPED", ""},
      {"update while starting", update, detailJSON(false, "starting", ""), "", "POST " + server + "/update"},
      {"reinstall while Running", reinstall, detailJSON(false, "Running", ""), "SERVER_MUST_BE_STOPPED", ""},
      {"reinstall while stopped", reinstall, detailJSON(false, "stopped", ""), "",
       "POST " + server + "/reinstall"},
      // Backups: the capability first, then for create and restore the running test.
      {"backup list without its flag", [](const ServerService& s) { return asJSON(s.Backups("srv_1")); },
       detailJSON(false, "stopped", R"({"backups":{"create":true,"restore":true,"delete":true}})"),
       "BACKUP_LIST_CAPABILITY_UNAVAILABLE", ""},
      {"backup list while running", [](const ServerService& s) { return asJSON(s.Backups("srv_1")); },
       running, "", "GET " + server + "/backups?limit=200"},
      {"create while running", createBackup, running, "SERVER_MUST_BE_STOPPED", ""},
      {"create without its flag while running", createBackup,
       detailJSON(true, "running", R"({"backups":{"list":true,"restore":true,"delete":true}})"),
       "BACKUP_CAPABILITY_UNAVAILABLE", ""},
      {"create while stopped", createBackup, stopped, "", "POST " + server + "/backups"},
      {"restore while running", restoreBackup, running, "SERVER_MUST_BE_STOPPED", ""},
      {"restore without its flag", restoreBackup,
       detailJSON(false, "stopped", R"({"backups":{"list":true,"create":true,"delete":true}})"),
       "BACKUP_CAPABILITY_UNAVAILABLE", ""},
      {"restore while stopped", restoreBackup, stopped, "", "POST " + server + "/backups/bak_1/restore"},
      {"delete while running", deleteBackup, running, "", "DELETE " + server + "/backups/bak_1"},
      {"delete without its flag", deleteBackup,
       detailJSON(false, "stopped", R"({"backups":{"list":true,"create":true,"restore":true}})"),
       "BACKUP_CAPABILITY_UNAVAILABLE", ""},
      // Settings: read and write flags; the write flag before the running test.
      {"settings without read", [](const ServerService& s) { return asJSON(s.Settings("srv_1")); },
       detailJSON(false, "stopped", R"({"settings":{"write":true}})"), "SETTINGS_READ_CAPABILITY_UNAVAILABLE",
       ""},
      {"settings read while running", [](const ServerService& s) { return asJSON(s.Settings("srv_1")); },
       running, "", "GET " + server + "/settings"},
      {"settings write without its flag while running", updateSettings,
       detailJSON(true, "running", R"({"settings":{"read":true}})"), "SETTINGS_WRITE_CAPABILITY_UNAVAILABLE",
       ""},
      {"settings write while running", updateSettings, running, "SERVER_MUST_BE_STOPPED", ""},
      {"settings write while stopped", updateSettings, stopped, "", "PATCH " + server + "/settings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the detail read has an answer of its own; other requests get actionAnswer. An action
    // sent by mistake would therefore succeed and be caught by the checks below, not hidden behind
    // a failed request.
    Fixture f({{detailTarget, {200, c.detail}}}, actionAnswer);
    const auto result = c.call(f.service());
    // Success is written as an empty string, so one comparison covers both outcomes and a mismatch
    // prints the error text.
    EXPECT_EQ(result ? "" : result.error().text(), c.error);
    // The detail read comes first in both outcomes. Starting a running server gives the GET of the
    // server and then the POST to its start path; a refused start gives the GET alone.
    std::vector<std::string> expected{detailTarget};
    if (!c.action.empty()) expected.push_back(c.action);
    EXPECT_EQ(f.sent(), expected);
    // The detail read and the action share one token. Asking again in between would count 2 here.
    EXPECT_EQ(f.tokenRequests, 1);
    for (const auto& request : f.api.requests()) EXPECT_EQ(request.header("Authorization"), "Bearer tok");
  }
}

// One call from each gated group: lifecycle, maintenance, backups and settings. Without a readable
// detail there is nothing to decide on, so the action must not be sent.
TEST(ServerGateTest, FailedDetailReadIsReturnedAndNothingElseSent) {
  const Call calls[] = {
      [](const ServerService& s) { return asJSON(s.Start("srv_1")); },
      [](const ServerService& s) { return asJSON(s.Update("srv_1")); },
      [](const ServerService& s) { return asJSON(s.DeleteBackup("srv_1", "bak_1")); },
      [](const ServerService& s) { return asJSON(s.UpdateSettings("srv_1", "null", false, someSettings)); },
  };
  for (const Call& call : calls) {
    Fixture f({{detailTarget, notFound}}, actionAnswer);
    const auto result = call(f.service());
    // The text names the detail read as the request that failed, not the action that was asked
    // for, followed by the platform's code and message.
    EXPECT_EQ(result ? "" : result.error().text(), "gameserver detail request: NOT_FOUND: gone");
    EXPECT_EQ(f.sent(), std::vector<std::string>{detailTarget});
  }
}

// The detail says "stopped" and the action's answer says "starting", so the last check proves that
// the returned summary is taken from the action's answer and not from the record read before it.
TEST(ServerServiceTest, StartReturnsThePlatformsSummary) {
  Fixture f({{detailTarget, {200, detailJSON(false, "stopped", allCapabilities)}}}, actionAnswer);
  const auto started = f.service().Start("srv_1");
  ASSERT_TRUE(started) << started.error().text();
  EXPECT_EQ(started->ID, "srv_1");
  EXPECT_EQ(started->Name, "Lenas Valheim");
  EXPECT_EQ(started->ObservedState, "starting");
}

// The order of the checks is server id, backup id or empty settings, then the version text. A call
// with several bad arguments reports the first in that order: a blank server id, an empty version
// and no settings together give SERVER_ID_REQUIRED.
TEST(ServerServiceTest, LocalChecksFailBeforeAnyTokenOrRequest) {
  struct Case {
    const char* name;
    Call call;
    std::string error;
  };
  // Captured by reference in the rows that need empty settings; it must outlive the loop that runs
  // them.
  const std::map<std::string, json::Value> none;
  // Blank means more than spaces: tabs, newlines and, in the Operations row, a no-break space and
  // an ideographic space count as well. A version must be exactly one JSON value, so bare v7 fails
  // because text needs its quotes, and "7 8" fails because it holds two values.
  const Case cases[] = {
      {"Detail", [](const ServerService& s) { return asJSON(s.Detail("   ")); }, "SERVER_ID_REQUIRED"},
      {"Metrics", [](const ServerService& s) { return asJSON(s.Metrics("\t")); }, "SERVER_ID_REQUIRED"},
      {"Connection", [](const ServerService& s) { return asJSON(s.Connection("")); }, "SERVER_ID_REQUIRED"},
      {"RefreshMetrics", [](const ServerService& s) { return asJSON(s.RefreshMetrics(" ")); },
       "SERVER_ID_REQUIRED"},
      {"MetricsHistory", [](const ServerService& s) { return asJSON(s.MetricsHistory(" ", 60)); },
       "SERVER_ID_REQUIRED"},
      {"Operations", [](const ServerService& s) { return asJSON(s.Operations("\u00a0\u3000")); },
       "SERVER_ID_REQUIRED"},
      {"Start", [](const ServerService& s) { return asJSON(s.Start("  ")); }, "SERVER_ID_REQUIRED"},
      {"Stop", [](const ServerService& s) { return asJSON(s.Stop("  ")); }, "SERVER_ID_REQUIRED"},
      {"RefreshStatus", [](const ServerService& s) { return asJSON(s.RefreshStatus("  ")); },
       "SERVER_ID_REQUIRED"},
      {"Restart", [](const ServerService& s) { return asJSON(s.Restart("  ")); }, "SERVER_ID_REQUIRED"},
      {"Update", [](const ServerService& s) { return asJSON(s.Update("  ")); }, "SERVER_ID_REQUIRED"},
      {"Reinstall", [](const ServerService& s) { return asJSON(s.Reinstall("\n")); }, "SERVER_ID_REQUIRED"},
      {"Backups", [](const ServerService& s) { return asJSON(s.Backups("  ")); }, "SERVER_ID_REQUIRED"},
      {"CreateBackup", [](const ServerService& s) { return asJSON(s.CreateBackup("  ")); },
       "SERVER_ID_REQUIRED"},
      {"Settings", [](const ServerService& s) { return asJSON(s.Settings("  ")); }, "SERVER_ID_REQUIRED"},
      {"SettingsSchema", [](const ServerService& s) { return asJSON(s.SettingsSchema("  ")); },
       "SERVER_ID_REQUIRED"},
      // The server id comes before every other check.
      {"RestoreBackup, both blank", [](const ServerService& s) { return asJSON(s.RestoreBackup(" ", " ")); },
       "SERVER_ID_REQUIRED"},
      {"DeleteBackup, both blank", [](const ServerService& s) { return asJSON(s.DeleteBackup(" ", "")); },
       "SERVER_ID_REQUIRED"},
      {"DownloadBackup, both blank", [](const ServerService& s) { return asJSON(s.DownloadBackup("", " ")); },
       "SERVER_ID_REQUIRED"},
      {"UpdateSettings, all invalid",
       [&](const ServerService& s) { return asJSON(s.UpdateSettings(" ", "", false, none)); },
       "SERVER_ID_REQUIRED"},
      {"RestoreBackup", [](const ServerService& s) { return asJSON(s.RestoreBackup("srv_1", "  ")); },
       "BACKUP_ID_REQUIRED"},
      {"DeleteBackup", [](const ServerService& s) { return asJSON(s.DeleteBackup("srv_1", "\t")); },
       "BACKUP_ID_REQUIRED"},
      {"DownloadBackup", [](const ServerService& s) { return asJSON(s.DownloadBackup("srv_1", "")); },
       "BACKUP_ID_REQUIRED"},
      // Empty settings before the version text.
      {"UpdateSettings, empty settings, invalid version",
       [&](const ServerService& s) { return asJSON(s.UpdateSettings("srv_1", "{", true, none)); },
       "SETTINGS_EMPTY"},
      {"UpdateSettings, empty version",
       [](const ServerService& s) { return asJSON(s.UpdateSettings("srv_1", "", false, someSettings)); },
       "SETTINGS_VERSION_INVALID"},
      {"UpdateSettings, blank version",
       [](const ServerService& s) { return asJSON(s.UpdateSettings("srv_1", "  ", false, someSettings)); },
       "SETTINGS_VERSION_INVALID"},
      {"UpdateSettings, unquoted text",
       [](const ServerService& s) { return asJSON(s.UpdateSettings("srv_1", "v7", false, someSettings)); },
       "SETTINGS_VERSION_INVALID"},
      {"UpdateSettings, two values",
       [](const ServerService& s) { return asJSON(s.UpdateSettings("srv_1", "7 8", false, someSettings)); },
       "SETTINGS_VERSION_INVALID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nobody is signed in: a token request would fail differently.
    Fixture f({}, actionAnswer);
    // If a call asked for the token before checking its arguments, this error would come back in
    // place of the expected one.
    f.token = fail("AUTH_REQUIRED");
    const auto result = c.call(f.service());
    EXPECT_EQ(result ? "" : result.error().text(), c.error);
    // The count matters as well as the error: a token that was requested and then ignored would
    // still show here.
    EXPECT_EQ(f.tokenRequests, 0);
    EXPECT_TRUE(f.api.requests().empty());
  }
}

// The calls include plain reads, a download and gated actions. The token's error is passed on with
// nothing in front of it, unlike a failed request, whose text begins with the name of that
// request.
TEST(ServerServiceTest, TokenFailureIsReturnedUnchangedAndSendsNothing) {
  const Call calls[] = {
      [](const ServerService& s) { return asJSON(s.List()); },
      [](const ServerService& s) { return asJSON(s.AllOperations()); },
      [](const ServerService& s) { return asJSON(s.Detail("srv_1")); },
      [](const ServerService& s) { return asJSON(s.Start("srv_1")); },
      [](const ServerService& s) { return asJSON(s.CreateBackup("srv_1")); },
      [](const ServerService& s) { return asJSON(s.DownloadBackup("srv_1", "bak_1")); },
  };
  for (const Call& call : calls) {
    Fixture f({}, actionAnswer);
    f.token = fail("AUTH_REQUIRED");
    const auto result = call(f.service());
    EXPECT_EQ(result ? "" : result.error().text(), "AUTH_REQUIRED");
    // One attempt only: a failed token is not asked for again. For the gated calls this also shows
    // that they stop before the detail read.
    EXPECT_EQ(f.tokenRequests, 1);
    EXPECT_TRUE(f.api.requests().empty());
  }
}

// These calls go straight to their own endpoint. A detail read in front of one of them would
// appear as a second entry in the recorded requests.
TEST(ServerServiceTest, UngatedCallsSendOneRequest) {
  struct Case {
    const char* name;
    Call call;
    // Used twice: as the key under which the fake finds the answer, and as the only request that
    // may be recorded.
    std::string request;
    Answer answer;
    std::string result;  // the result as JSON, or a part of it
  };
  const std::string server = "/api/v1/gameservers/srv_1";
  // The history window is limited to 15 to 1440 minutes: 0 is sent as 15, 5000 as 1440, and 60
  // goes through as it is. In the download row the outer blanks of the backup id are trimmed and
  // the inner one is escaped, so " bak 1 " becomes bak%201. The two bytes "PK" come back as "UEs="
  // in Base64, next to the content type of the answer.
  const Case cases[] = {
      {"List",
       [](const ServerService& s) { return asJSON(s.List()); },
       "GET /api/v1/gameservers?limit=200",
       {200, R"({"gameservers":[{"id":"srv_1","online":true}]})"},
       R"([{"id":"srv_1",)"},
      {"Detail",
       [](const ServerService& s) { return asJSON(s.Detail(" srv_1\n")); },
       "GET " + server,
       {200, detailJSON(true, "running", allCapabilities)},
       R"("lifecycle":{"start":true,)"},
      // A stale snapshot is handed on as the platform judged it.
      {"Metrics",
       [](const ServerService& s) { return asJSON(s.Metrics("srv_1")); },
       "GET " + server + "/metrics",
       {200, R"({"metrics":null,"sampled_at":null,"freshness":{"status":"stale","age_seconds":900,)"
             R"("stale_after_seconds":120,"auto_refresh_seconds":30}})"},
       R"({"metrics":null,"storage":null,"maintenance":null,"sampled_at":null,"freshness":{"status":"stale",)"
       R"("age_seconds":900,"stale_after_seconds":120,"auto_refresh_seconds":30}})"},
      {"Connection",
       [](const ServerService& s) { return asJSON(s.Connection("srv_1")); },
       "GET " + server + "/connection",
       {200, R"({"connection":{"join_method":"copy","host":"1.2.3.4"}})"},
       R"("host":"1.2.3.4")"},
      {"RefreshMetrics",
       [](const ServerService& s) { return asJSON(s.RefreshMetrics("srv_1")); },
       "POST " + server + "/metrics/refresh",
       {202, R"({"accepted":true,"operation":{"id":"op_1"}})"},
       "true"},
      {"MetricsHistory below the window",
       [](const ServerService& s) { return asJSON(s.MetricsHistory("srv_1", 0)); },
       "GET " + server + "/metrics/history?minutes=15",
       {200, R"({"count":0,"window_minutes":15})"},
       R"("window_minutes":15)"},
      {"MetricsHistory above the window",
       [](const ServerService& s) { return asJSON(s.MetricsHistory("srv_1", 5000)); },
       "GET " + server + "/metrics/history?minutes=1440",
       {200, R"({"count":0,"window_minutes":1440})"},
       R"("window_minutes":1440)"},
      {"MetricsHistory inside the window",
       [](const ServerService& s) { return asJSON(s.MetricsHistory("srv_1", 60)); },
       "GET " + server + "/metrics/history?minutes=60",
       {200, R"({"count":0,"window_minutes":60})"},
       R"("window_minutes":60)"},
      {"SettingsSchema",
       [](const ServerService& s) { return asJSON(s.SettingsSchema("srv_1")); },
       "GET " + server + "/settings/schema",
       {200, R"({"schema":{"game_id":"valheim","version":3}})"},
       R"("version":3)"},
      {"DownloadBackup",
       [](const ServerService& s) { return asJSON(s.DownloadBackup(" srv_1 ", " bak 1 ")); },
       "GET " + server + "/backups/bak%201/download",
       {200, "PK", "application/zip"},
       R"({"content_type":"application/zip","data_base64":"UEs="})"},
      {"AllOperations",
       [](const ServerService& s) { return asJSON(s.AllOperations()); },
       "GET /api/v1/operations?limit=200",
       {200, R"({"operations":[{"id":"op_2","resource_id":"srv_9"},{"id":"op_1"}]})"},
       R"([{"id":"op_2",)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f({{c.request, c.answer}});
    const auto result = c.call(f.service());
    // Has to be an ASSERT, since the next line reads the value.
    ASSERT_TRUE(result) << result.error().text();
    // A substring is enough, so a row can name just the field it is about and need not repeat the
    // whole result.
    EXPECT_NE(json::write(*result).find(c.result), std::string::npos) << json::write(*result);
    EXPECT_EQ(f.sent(), std::vector<std::string>{c.request});
    EXPECT_EQ(f.tokenRequests, 1);
    EXPECT_EQ(f.api.requests().at(0).header("Authorization"), "Bearer tok");
  }
}

// The platform returns the operations of all servers and the service filters them. Only an exact
// resource_id counts; the resource type plays no part, which is why the backup operation op_2 is
// kept.
TEST(ServerServiceTest, OperationsKeepTheServersOwnInOrder) {
  struct Case {
    const char* name;
    std::string answer;
    std::vector<std::string> ids;
  };
  // In the mixed row op_8 has no resource id, op_7 has null, op_6 differs in case, op_5 has a
  // leading blank and op_4 belongs to another server. What remains is op_9 and op_2, in the order
  // of the answer.
  const Case cases[] = {
      {"mixed",
       R"({"operations":[{"id":"op_9","resource_type":"gameserver","resource_id":"srv_1"},{"id":"op_8"},)"
       R"({"id":"op_7","resource_id":null},{"id":"op_6","resource_id":"SRV_1"},)"
       R"({"id":"op_5","resource_id":" srv_1"},{"id":"op_4","resource_id":"srv_2"},)"
       R"({"id":"op_2","resource_type":"backup","resource_id":"srv_1"}]})",
       {"op_9", "op_2"}},
      {"none match", R"({"operations":[{"id":"op_1","resource_id":"srv_2"},{"id":"op_2"}]})", {}},
      {"empty", R"({"operations":[]})", {}},
      {"null", R"({"operations":null})", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f({{"GET /api/v1/operations?limit=200", {200, c.answer}}});
    // The argument is trimmed before it is compared, but the ids in the answer are not, so "
    // srv_1" matches here and is dropped there.
    const auto operations = f.service().Operations(" srv_1 ");
    ASSERT_TRUE(operations) << operations.error().text();
    // A list, even when empty: the page never sees null.
    ASSERT_TRUE(operations->has_value());
    std::vector<std::string> ids;
    // Two dereferences: the first opens the Result, the second the optional list inside it. Both
    // were checked above.
    for (const auto& operation : **operations) ids.push_back(operation.ID);
    EXPECT_EQ(ids, c.ids);
    // The request does not name the server, which shows that the selection is made after the
    // answer has arrived.
    EXPECT_EQ(f.sent(), std::vector<std::string>{"GET /api/v1/operations?limit=200"});
  }
}

// The version arrives as JSON text and is sent as the value it stands for: null, a number or a
// quoted string. Blanks around it are dropped.
TEST(ServerServiceTest, UpdateSettingsSendsTheParsedVersion) {
  struct Case {
    std::string version;
    bool confirmWorldChange;
    std::string body;
  };
  // confirm_world_change appears only when it is true; when false the member is left out
  // altogether. The 20-digit version is beyond the 15 to 17 digits a double can hold, so a detour
  // through one would change its last digits.
  const Case cases[] = {
      {"null", false, R"({"expected_version":null,"settings":{"max_players":10,"motd":"Hallo"}})"},
      {"7", true,
       R"({"confirm_world_change":true,"expected_version":7,"settings":{"max_players":10,"motd":"Hallo"}})"},
      {R"("v7")", false, R"({"expected_version":"v7","settings":{"max_players":10,"motd":"Hallo"}})"},
      // Digits beyond a double's precision go back unchanged.
      {" 12345678901234567890 ", false,
       R"({"expected_version":12345678901234567890,"settings":{"max_players":10,"motd":"Hallo"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    Fixture f({{detailTarget, {200, detailJSON(false, "stopped", allCapabilities)}},
               {"PATCH /api/v1/gameservers/srv_1/settings", {200, R"({"settings":{"version":8}})"}}});
    const auto document = f.service().UpdateSettings("srv_1", c.version, c.confirmWorldChange, someSettings);
    ASSERT_TRUE(document) << document.error().text();
    // This is the version in the platform's answer, not the one that was sent. A caller needs the
    // new one for its next update.
    EXPECT_EQ(document->Version, json::Value(8));
    const auto requests = f.api.requests();
    // The first request is the detail read, so the body to compare is in the second. The size is
    // asserted before the index is used.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].body, c.body);
  }
}

// The record passes the gate and the version is valid, so the refusal can come only from the
// platform.
TEST(ServerServiceTest, VersionConflictComesBackWithItsCode) {
  Fixture f({{detailTarget, {200, detailJSON(false, "stopped", allCapabilities)}},
             {"PATCH /api/v1/gameservers/srv_1/settings",
              {409, R"({"error":{"code":"SETTINGS_VERSION_CONFLICT","message":"settings changed"}})"}}});
  const auto document = f.service().UpdateSettings("srv_1", "7", false, someSettings);
  ASSERT_FALSE(document);
  // The text begins with the name of the action, followed by the platform's code and message.
  EXPECT_EQ(document.error().text(),
            "update gameserver settings: SETTINGS_VERSION_CONFLICT: settings changed");
  // The code has to remain recognizable although text was put in front of it, so that callers can
  // tell a conflict from other failures without searching the text.
  EXPECT_TRUE(api::IsAPIErrorCode(document.error(), {"SETTINGS_VERSION_CONFLICT"}));
  // The conflict is handed back after a single PATCH; the service neither repeats it nor reads the
  // settings again.
  EXPECT_EQ(f.sent(), (std::vector<std::string>{detailTarget, "PATCH /api/v1/gameservers/srv_1/settings"}));
}

}  // namespace
}  // namespace tavonix::services
