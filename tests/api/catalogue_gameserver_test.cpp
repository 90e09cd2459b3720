/*
 * Exercises the CustomerClient calls for gameservers themselves: listing, details, actions,
 * metrics, operations, backups and settings. Two tables hold the expected request and result for
 * each call, and one test runs each table. The sample answers are shared between rows, so calls
 * that return the same kind of object are held to the same conversion. Two further tests deal with
 * GameserverAction, whose action becomes part of both the path and the error prefix: one goes
 * through the supported words, the other checks that different words are refused before a request
 * is sent.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/endpoint_case.hpp"
#include "support/fake_server.hpp"

namespace tavonix::api {
namespace {

using testing::asJSON;
using testing::EndpointCase;

// An action answer wraps the server in an envelope with an "accepted" flag. Members such as plan
// and region are left out so that summaryResult can show how missing ones are filled in. The test
// over the action words reuses this answer without stating a result.
constexpr const char* summaryAnswer =
    R"({"accepted":true,"gameserver":{"id":"gs1","name":"Nordlicht","game_type":"valheim",)"
    R"("desired_state":"running","observed_state":"starting","online":false,)"
    R"("created_at":"2025-01-02T10:00:00Z","updated_at":"2025-01-02T10:05:00Z"}})";
// The envelope and its flag are gone, and the five members missing from the answer, among them
// game and last_observed_at, are null. The desired state "running" and the observed state
// "starting" differ, so swapping them would be noticed.
constexpr const char* summaryResult =
    R"({"id":"gs1","name":"Nordlicht","game_type":"valheim","game":null,"plan":null,"access":null,)"
    R"("region":null,"desired_state":"running","observed_state":"starting","online":false,)"
    R"("last_observed_at":null,"created_at":"2025-01-02T10:00:00Z","updated_at":"2025-01-02T10:05:00Z"})";
// Shared by creating, restoring and deleting a backup. The operation says "create" in all three,
// and the rows expect it unchanged, so the result reflects what the server answered and not which
// call was made.
constexpr const char* backupAnswer =
    R"({"accepted":true,"backup":{"id":"b7","gameserver_id":"gs1","status":"queued","operation":"create",)"
    R"("trigger_type":"manual","created_at":"2025-01-02T10:00:00Z","updated_at":"2025-01-02T10:00:00Z"}})";
// The backup without its envelope. The size and the two times that the answer lacks are null, not
// 0 or an empty text.
constexpr const char* backupResult =
    R"({"id":"b7","gameserver_id":"gs1","status":"queued","operation":"create","trigger_type":"manual",)"
    R"("size_bytes":null,"created_at":"2025-01-02T10:00:00Z","completed_at":null,"restored_at":null,)"
    R"("updated_at":"2025-01-02T10:00:00Z"})";
// The name "settings" appears twice: the outer one is the envelope, the inner one holds the
// values. The wanted max_players is 10 and the applied one 8, and the versions are 4 and 3, so
// mistaking one side for the other changes the result.
constexpr const char* settingsAnswer =
    R"({"settings":{"settings":{"max_players":10},"applied_settings":{"max_players":8},"version":4,)"
    R"("applied_version":3,"apply_status":"pending","updated_at":"2025-01-02T10:00:00Z"}})";
// Only the outer "settings" is removed. The values inside stay as free-form JSON, and
// last_error_code and last_applied_at are filled in as null.
constexpr const char* settingsResult =
    R"({"settings":{"max_players":10},"applied_settings":{"max_players":8},"version":4,"applied_version":3,)"
    R"("apply_status":"pending","last_error_code":null,"updated_at":"2025-01-02T10:00:00Z",)"
    R"("last_applied_at":null})";

// Out-of-range numbers are clamped, not refused: a limit of 0 or -5 becomes 1 and 1000 becomes
// 200, while metric minutes stay within 15 to 1440, so 1 becomes 15 and 2000 becomes 1440. The id
// "a/b c?" turns into a%2Fb%20c%3F; unescaped, its slash would add a path segment and its question
// mark would start the query. A missing server list gives null and an empty one []. Refreshing the
// metrics yields only true, without the operation from the answer. In an operation, a missing
// retrying flag becomes false and missing texts become null.
const EndpointCase lifecycleCases[] = {
    {.name = "Gameservers",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.Gameservers(ctx, "tok", 25)); },
     .method = "GET",
     .target = "/api/v1/gameservers?limit=25",
     .answer = R"({"gameservers":[],"count":0})",
     .result = "[]",
     .errorPrefix = "gameserver list request"},
    {.name = "Gameservers without a list stays absent, limit 0 becomes 1",
     .call = [](const CustomerClient& c, const Context& ctx) { return asJSON(c.Gameservers(ctx, "tok", 0)); },
     .method = "GET",
     .target = "/api/v1/gameservers?limit=1",
     .answer = R"({"count":0})",
     .result = "null",
     .errorPrefix = "gameserver list request"},
    {.name = "Gameservers limit above 200",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.Gameservers(ctx, "tok", 1000)); },
     .method = "GET",
     .target = "/api/v1/gameservers?limit=200",
     .errorPrefix = "gameserver list request"},
    {.name = "Gameserver",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.Gameserver(ctx, "tok", "gs1")); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1",
     .answer = R"({"gameserver":{"id":"gs1","capabilities":{"lifecycle":{"start":true}}}})",
     .errorPrefix = "gameserver detail request"},
    {.name = "Gameserver identifier escaped as one segment",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.Gameserver(ctx, "tok", "a/b c?")); },
     .method = "GET",
     .target = "/api/v1/gameservers/a%2Fb%20c%3F",
     .errorPrefix = "gameserver detail request"},
    {.name = "GameserverConnection",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverConnection(ctx, "tok", "gs1")); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/connection",
     .answer = R"({"connection":{"platform_profile":"steam","join_supported":true,"join_method":"steam_uri",)"
               R"("host":"203.0.113.5","port":2456,"launch_uri":"steam://connect/203.0.113.5:2456"}})",
     .errorPrefix = "gameserver connection request"},
    {.name = "GameserverAction returns the server of the answer",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverAction(ctx, "tok", "gs1", "start")); },
     .method = "POST",
     .target = "/api/v1/gameservers/gs1/start",
     .answer = summaryAnswer,
     .result = summaryResult,
     .errorPrefix = "gameserver start request"},
    {.name = "GameserverMetrics",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverMetrics(ctx, "tok", "gs1")); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/metrics",
     .answer =
         R"({"metrics":null,"storage":null,"maintenance":null,"sampled_at":"2025-01-02T10:00:00Z",)"
         R"("freshness":{"status":"fresh","age_seconds":4,"stale_after_seconds":60,"auto_refresh_seconds":15}})",
     .result =
         R"({"metrics":null,"storage":null,"maintenance":null,"sampled_at":"2025-01-02T10:00:00Z",)"
         R"("freshness":{"status":"fresh","age_seconds":4,"stale_after_seconds":60,"auto_refresh_seconds":15}})",
     .errorPrefix = "gameserver metrics request"},
    {.name = "RefreshGameserverMetrics",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.RefreshGameserverMetrics(ctx, "tok", "gs1")); },
     .method = "POST",
     .target = "/api/v1/gameservers/gs1/metrics/refresh",
     .answer = R"({"accepted":true,"operation":{"id":"op1","status":"queued"}})",
     .result = "true",
     .errorPrefix = "gameserver metrics refresh"},
    {.name = "GameserverMetricsHistory",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverMetricsHistory(ctx, "tok", "gs1", 60)); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/metrics/history?minutes=60",
     .answer = R"({"samples":[],"count":0,"window_minutes":60,"retention_hours":48})",
     .result = R"({"samples":[],"count":0,"window_minutes":60,"retention_hours":48})",
     .errorPrefix = "gameserver metrics history request"},
    {.name = "GameserverMetricsHistory minutes above 1440",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverMetricsHistory(ctx, "tok", "gs1", 2000)); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/metrics/history?minutes=1440",
     .errorPrefix = "gameserver metrics history request"},
    {.name = "GameserverMetricsHistory minutes below 15",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverMetricsHistory(ctx, "tok", "gs1", 1)); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/metrics/history?minutes=15",
     .errorPrefix = "gameserver metrics history request"},
    {.name = "Operations",
     .call = [](const CustomerClient& c, const Context& ctx) { return asJSON(c.Operations(ctx, "tok", -5)); },
     .method = "GET",
     .target = "/api/v1/operations?limit=1",
     .answer = R"({"operations":[{"id":"op1","type":"gameserver.start","resource_type":"gameserver",)"
               R"("status":"running","progress":0.5,"attempt":1,"max_attempts":3,"created_at":"t1",)"
               R"("updated_at":"t2"}],"count":1})",
     .result =
         R"([{"id":"op1","type":"gameserver.start","resource_type":"gameserver","resource_id":null,)"
         R"("status":"running","progress":0.5,"attempt":1,"max_attempts":3,"retrying":false,"message":null,)"
         R"("created_at":"t1","updated_at":"t2","started_at":null,"finished_at":null}])",
     .errorPrefix = "operations request"},
};

// The list limit of 500 is cut to 200, and the backup id "b/7" is sent as b%2F7 so that it stays
// one path segment. The download returns raw bytes: the four bytes PK, 3 and 4 are not JSON and
// appear as "UEsDBA==" in base64. Its row gives an Accept value and no error prefix. Creating,
// restoring and deleting each return the backup from the answer, so deleting yields an object here
// and not null. The rows without a result only state the request side and the prefix.
const EndpointCase backupCases[] = {
    {.name = "GameserverBackups",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverBackups(ctx, "tok", "gs1", 500)); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/backups?limit=200",
     .answer = R"({"backups":[],"count":0})",
     .result = "[]",
     .errorPrefix = "gameserver backups request"},
    {.name = "CreateGameserverBackup",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.CreateGameserverBackup(ctx, "tok", "gs1")); },
     .method = "POST",
     .target = "/api/v1/gameservers/gs1/backups",
     .answer = backupAnswer,
     .result = backupResult,
     .errorPrefix = "create gameserver backup"},
    {.name = "RestoreGameserverBackup",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.RestoreGameserverBackup(ctx, "tok", "gs1", "b7")); },
     .method = "POST",
     .target = "/api/v1/gameservers/gs1/backups/b7/restore",
     .answer = backupAnswer,
     .result = backupResult,
     .errorPrefix = "restore gameserver backup"},
    {.name = "DeleteGameserverBackup",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.DeleteGameserverBackup(ctx, "tok", "gs1", "b/7")); },
     .method = "DELETE",
     .target = "/api/v1/gameservers/gs1/backups/b%2F7",
     .answer = backupAnswer,
     .result = backupResult,
     .errorPrefix = "delete gameserver backup"},
    {.name = "DownloadGameserverBackup",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.DownloadGameserverBackup(ctx, "tok", "gs1", "b7")); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/backups/b7/download",
     .answer = "PK\x03\x04",
     .result = R"({"content_type":"application/json","data_base64":"UEsDBA=="})",
     .accept = "*/*"},
    {.name = "GameserverSettings",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverSettings(ctx, "tok", "gs1")); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/settings",
     .answer = settingsAnswer,
     .result = settingsResult,
     .errorPrefix = "gameserver settings request"},
    {.name = "UpdateGameserverSettings confirmed",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // The seed is passed before max_players, but the expected body has them in alphabetical
           // order. The text "fjord" and the number 10 keep their JSON types, and the version 4 is
           // the one settingsAnswer reports. The argument true adds confirm_world_change to the
           // body.
           return asJSON(c.UpdateGameserverSettings(ctx, "tok", "gs1", json::Value(4), true,
                                                    {{"world_seed", "fjord"}, {"max_players", 10}}));
         },
     .method = "PATCH",
     .target = "/api/v1/gameservers/gs1/settings",
     .body = R"({"confirm_world_change":true,"expected_version":4,)"
             R"("settings":{"max_players":10,"world_seed":"fjord"}})",
     .answer = settingsAnswer,
     .result = settingsResult,
     .errorPrefix = "update gameserver settings"},
    {.name = "UpdateGameserverSettings unconfirmed with a null version",
     .call =
         [](const CustomerClient& c, const Context& ctx) {
           // A default json::Value is null and is sent as "expected_version":null instead of being
           // left out. The flag is treated the other way round: false removes confirm_world_change
           // from the body. Empty settings are still sent, as {}.
           return asJSON(c.UpdateGameserverSettings(ctx, "tok", "gs1", json::Value(), false, {}));
         },
     .method = "PATCH",
     .target = "/api/v1/gameservers/gs1/settings",
     .body = R"({"expected_version":null,"settings":{}})",
     .answer = settingsAnswer,
     .errorPrefix = "update gameserver settings"},
    {.name = "GameserverSettingsSchema",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.GameserverSettingsSchema(ctx, "tok", "gs1")); },
     .method = "GET",
     .target = "/api/v1/gameservers/gs1/settings/schema",
     .answer =
         R"({"schema":{"game_id":"valheim","game_name":"Valheim","version":"2",)"
         R"("fields":[{"key":"max_players","input":"number","min":1,"max":10}],"notes":["Neustart nötig"]}})",
     .errorPrefix = "gameserver settings schema"},
};

TEST(GameserverEndpointsTest, LifecycleTable) {
  // Calls that change a running state and calls that only read share this loop, because a row
  // carries its own method and target.
  for (const EndpointCase& row : lifecycleCases) testing::runEndpointCase(row);
}

TEST(GameserverEndpointsTest, BackupAndSettingsTable) {
  // Run apart from the lifecycle rows, so a failing test name already narrows down the group of
  // endpoints.
  for (const EndpointCase& row : backupCases) testing::runEndpointCase(row);
}

TEST(GameserverEndpointsTest, EveryActionIsItsOwnPathWordAndPrefix) {
  // The braces hold C strings; declaring action as std::string converts each one, which the
  // concatenations below need. All six words use POST, including "status", which might be taken
  // for a read.
  for (const std::string action : {"start", "stop", "status", "restart", "update", "reinstall"}) {
    // Each word yields a row of its own: "stop" gives the target /api/v1/gameservers/gs1/stop and
    // the prefix "gameserver stop request". The call captures action by copy, so it doesn't depend
    // on the loop variable. A newly supported action belongs in this list.
    testing::runEndpointCase({
        .name = "GameserverAction " + action,
        .call = [action](
                    const CustomerClient& c,
                    const Context& ctx) { return asJSON(c.GameserverAction(ctx, "tok", "gs1", action)); },
        .method = "POST",
        .target = "/api/v1/gameservers/gs1/" + action,
        .answer = summaryAnswer,
        .errorPrefix = "gameserver " + action + " request",
    });
  }
}

TEST(GameserverEndpointsTest, UnsupportedActionFailsPlainAndSendsNothing) {
  // Shared by all the refused words, so that its record can be checked once after the loop.
  testing::FakeServer server;
  const CustomerClient client(server.url());
  const Context ctx = Context::background().withTimeout(std::chrono::seconds(10));
  // The word must match as a whole and exactly: a capital letter, a leading space or an empty text
  // is enough to be refused. "start/../delete" begins with a supported word, so comparing only the
  // beginning would let it into the path.
  for (const std::string action : {"Start", "", "delete", "start/../delete", " stop"}) {
    const auto result = client.GameserverAction(ctx, "tok", "gs1", action);
    ASSERT_FALSE(result) << action;
    // The action is appended as it is, without quotes or escapes, so the empty one leaves the text
    // ending in a colon and a space. The usual "gameserver ... request" prefix is missing, because
    // no request was made.
    EXPECT_EQ(result.error().text(), "unsupported gameserver action: " + action);
    // The refusal is decided from the argument alone, so there is no lower-level error behind it.
    EXPECT_EQ(result.error().cause(), nullptr);
  }
  // Five calls and an empty record: the check comes before the request is sent, not after an
  // answer from the server.
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace tavonix::api
