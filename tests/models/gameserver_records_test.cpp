/*
 * Takes gameserver records from JSON to C++ and back, and compares the result as exact text.
 * Reading is lenient about members that are missing, null or unknown, but a value of the wrong
 * kind fails the whole decode. Writing puts out the keys in a fixed order, with null for an empty
 * optional and 0, false or "" for a plain member, so an expected text can be longer than its
 * input. A changed key, default or field order in a model therefore shows up here as a string
 * difference.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/json/record.hpp"
#include "models/gameserver.hpp"
#include "models/gameserver_access.hpp"
#include "models/gameserver_console.hpp"
#include "models/gameserver_metrics.hpp"
#include "models/gameserver_operations.hpp"
#include "models/gameserver_settings.hpp"

namespace tavonix::models {
namespace {

// The id is kept as the text of the number, not as its value: 7.30e2 stays "7.30e2" and does not
// become "730".
TEST(GameserverRecordsTest, SteamAppIdIsOptionalTextOrNumber) {
  struct Case {
    const char* game;
    // An empty string here means an id that is present but empty; nullopt means there is none,
    // whether the member was null or left out.
    std::optional<std::string> steamAppID;
  };
  const Case cases[] = {
      {R"({"game_id":"tf2","steam_app_id":440})", "440"},
      {R"({"game_id":"tf2","steam_app_id":"440"})", "440"},
      {R"({"game_id":"tf2","steam_app_id":7.30e2})", "7.30e2"},
      {R"({"game_id":"tf2","steam_app_id":""})", ""},
      {R"({"game_id":"tf2","steam_app_id":null})", std::nullopt},
      {R"({"game_id":"tf2"})", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto game = json::decode<GameserverGame>(c.game);
    // A failed ASSERT leaves the whole test, so the lines below never dereference a failed result,
    // and the streamed input tells which case broke.
    ASSERT_TRUE(game) << c.game << ": " << game.error().text();
    EXPECT_EQ(game->GameID, "tf2") << c.game;
    EXPECT_EQ(game->SteamAppID, c.steamAppID) << c.game;
  }
  // Only text and numbers are accepted. A boolean, an object or an array is an error, even when
  // the array holds a usable number such as 440.
  for (const char* bad :
       {R"({"steam_app_id":true})", R"({"steam_app_id":{}})", R"({"steam_app_id":[440]})"}) {
    const auto game = json::decode<GameserverGame>(bad);
    ASSERT_FALSE(game) << bad;
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // check: 0 means the text starts with the phrase, npos means it does not.
    EXPECT_EQ(game.error().text().rfind("json: cannot unmarshal ", 0), 0u) << game.error().text();
  }
  // A bad game inside a server list fails the whole answer.
  EXPECT_FALSE(json::decode<std::vector<GameserverSummary>>(
      R"([{"id":"s1","game":{"steam_app_id":440}},{"id":"s2","game":{"steam_app_id":false}}])"));
}

// A flag counts as granted only if the answer says so; a missing group or flag must never read as
// true.
TEST(GameserverRecordsTest, MissingCapabilitiesReadAsFalse) {
  const auto none = json::decode<GameserverDetail>(R"({"id":"s1","online":true})");
  ASSERT_TRUE(none);
  // Refers into the decoded result, which stays alive to the end of the test and is encoded again
  // below.
  const GameserverCapabilities& caps = none->Capabilities;
  EXPECT_FALSE(caps.Lifecycle.Start || caps.Lifecycle.Stop || caps.Lifecycle.Status ||
               caps.Lifecycle.Restart);
  EXPECT_FALSE(caps.Backups.List || caps.Backups.Create || caps.Backups.Restore || caps.Backups.Delete);
  EXPECT_FALSE(caps.Console.Read || caps.Console.Write || caps.Files.Read || caps.Files.Write ||
               caps.Settings.Read || caps.Settings.Write);

  // Three degrees of absence in one input: "console" is null, "backups" and "settings" are
  // missing, and "lifecycle" is there but names only "start". Each flag not named ends up false.
  const auto partial = json::decode<GameserverDetail>(
      R"({"capabilities":{"lifecycle":{"start":true},"console":null,"files":{"read":true}}})");
  ASSERT_TRUE(partial);
  EXPECT_TRUE(partial->Capabilities.Lifecycle.Start);
  EXPECT_FALSE(partial->Capabilities.Lifecycle.Stop);
  EXPECT_TRUE(partial->Capabilities.Files.Read);
  EXPECT_FALSE(partial->Capabilities.Files.Write);
  EXPECT_FALSE(partial->Capabilities.Console.Read);
  // Toward the front end every group and flag is written, false included.
  EXPECT_EQ(json::encode(none->Capabilities),
            R"({"lifecycle":{"start":false,"stop":false,"status":false,"restart":false},)"
            R"("backups":{"list":false,"create":false,"restore":false,"delete":false},)"
            R"("console":{"read":false,"write":false},"files":{"read":false,"write":false},)"
            R"("settings":{"read":false,"write":false}})");
}

// The detail extends the summary, and the summary's members sit beside the detail's own in one
// flat object instead of under a key of their own.
TEST(GameserverRecordsTest, DetailCarriesTheSummaryAtItsOwnLevel) {
  // The input is deliberately uneven: some members are null, some are left out, and "operations"
  // is one that the encoded detail does not contain.
  const auto detail = json::decode<GameserverDetail>(
      R"({"id":"gs-4711","name":"Valheim Freunde","game_type":"valheim",)"
      R"("game":{"game_id":"valheim","name":"Valheim","short_name":null,"icon_url":"/icons/valheim.png",)"
      R"("steam_app_id":892970,"supported_features":["mods","backups"]},)"
      R"("plan":{"slots":10,"memory_gb":8,"storage_gb":50,"backup_limit":null},)"
      R"("access":{"mods_supported":true,"ftp_supported":false,"ftp_mode":null,"workshop_supported":false},)"
      R"("region":{"code":"eu-central","label":"Frankfurt"},"desired_state":"running","observed_state":"running",)"
      R"("online":true,"last_observed_at":"2024-07-08T09:10:11Z","created_at":"2024-01-01T00:00:00Z",)"
      R"("updated_at":"2024-07-08T09:10:11Z",)"
      R"("runtime_metrics":{"uptime_seconds":3600,"players_current":3,"players_max":10,"cpu_percent":12.50,)"
      R"("memory_bytes":4294967296},)"
      R"("storage":{"customer_quota_bytes":53687091200,"customer_used_bytes":1073741824,"customer_percent":2,)"
      R"("customer_status":"ok","instance_percent":0.1,"temp_bytes":0},)"
      R"("maintenance":{"update_ready":true,"update_required_free_bytes":2147483648},)"
      R"("backup":{"last_backup_id":"b-1","last_backup_status":"completed"},)"
      R"("capabilities":{"lifecycle":{"start":true,"stop":true,"status":true,"restart":true},)"
      R"("backups":{"list":true},"console":{"read":true,"write":true}},"operations":[]})");
  ASSERT_TRUE(detail) << detail.error().text();
  EXPECT_EQ(detail->ID, "gs-4711");
  // The input has the bare number 892970; the record holds it as text, so it is written with
  // quotes below.
  EXPECT_EQ(detail->Game->SteamAppID, "892970");
  EXPECT_EQ(detail->RuntimeMetrics->CPUPercent, 12.5);
  // Unlike the app id, cpu_percent is held as a number, so 12.50 comes back as 12.5. The memory
  // figure 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit integer can hold,
  // so it needs a wider type. Members missing from "storage" come back as 0 or "", while missing
  // ones in "backup" come back as null, because the former are plain and the latter optional.
  EXPECT_EQ(
      json::encode(*detail),
      R"({"id":"gs-4711","name":"Valheim Freunde","game_type":"valheim",)"
      R"("game":{"game_id":"valheim","name":"Valheim","short_name":null,"short_description":null,)"
      R"("icon_url":"/icons/valheim.png","cover_url":null,"accent":null,"steam_app_id":"892970",)"
      R"("steam_store_url":null,"supported_features":["mods","backups"]},)"
      R"("plan":{"slots":10,"memory_gb":8,"storage_gb":50,"allocation_storage_gb":null,"backup_limit":null},)"
      R"("access":{"mods_supported":true,"ftp_supported":false,"ftp_mode":null,"workshop_supported":false},)"
      R"("region":{"code":"eu-central","label":"Frankfurt"},"desired_state":"running",)"
      R"("observed_state":"running","online":true,"last_observed_at":"2024-07-08T09:10:11Z",)"
      R"("created_at":"2024-01-01T00:00:00Z","updated_at":"2024-07-08T09:10:11Z",)"
      R"("runtime_metrics":{"uptime_seconds":3600,"players_current":3,"players_max":10,)"
      R"("server_version":null,"started_at":null,"cpu_percent":12.5,"memory_bytes":4294967296},)"
      R"("storage":{"customer_quota_bytes":53687091200,"customer_used_bytes":1073741824,)"
      R"("customer_percent":2,"customer_status":"ok","instance_reserve_bytes":0,"instance_used_bytes":0,)"
      R"("instance_percent":0.1,"instance_status":"","server_bytes":0,"config_bytes":0,"logs_bytes":0,)"
      R"("backups_bytes":0,"temp_bytes":0},)"
      R"("maintenance":{"update_ready":true,"reinstall_ready":false,"backup_ready":false,)"
      R"("update_required_free_bytes":2147483648,"reinstall_required_free_bytes":0,)"
      R"("backup_required_free_bytes":0},)"
      R"("backup":{"last_backup_id":"b-1","last_backup_status":"completed","last_backup_at":null,)"
      R"("next_backup_at":null},)"
      R"("capabilities":{"lifecycle":{"start":true,"stop":true,"status":true,"restart":true},)"
      R"("backups":{"list":true,"create":false,"restore":false,"delete":false},)"
      R"("console":{"read":true,"write":true},"files":{"read":false,"write":false},)"
      R"("settings":{"read":false,"write":false}}})");

  // The summary alone has none of the detail's members.
  const GameserverSummary& summary = *detail;
  // The record is chosen by the static type of the argument. Through the base reference that is
  // GameserverSummary, so the detail's additions are left out although the object is a full
  // detail.
  EXPECT_EQ(json::encode(summary).find("runtime_metrics"), std::string::npos);
}

// Null metrics must not take the freshness block with them: an age of 930 seconds against a limit
// of 300 still has to reach the reader.
TEST(GameserverRecordsTest, MetricsSnapshotWithoutSamplesKeepsFreshness) {
  const auto snapshot = json::decode<GameserverMetricsSnapshot>(
      R"({"metrics":null,"storage":null,"maintenance":null,"sampled_at":null,)"
      R"("freshness":{"status":"stale","age_seconds":930,"stale_after_seconds":300,"auto_refresh_seconds":30}})");
  ASSERT_TRUE(snapshot);
  // The input already names each member in the written order, so the text comes back unchanged.
  EXPECT_EQ(
      json::encode(*snapshot),
      R"({"metrics":null,"storage":null,"maintenance":null,"sampled_at":null,)"
      R"("freshness":{"status":"stale","age_seconds":930,"stale_after_seconds":300,"auto_refresh_seconds":30}})");
}

TEST(GameserverRecordsTest, AdminKeepsPermissionLevelTowardTheFrontEnd) {
  const auto admins = json::decode<GameserverAdmins>(
      R"({"admins":[{"platform":"steam","userid":"76561198000000001","name":"Mira","role":"admin",)"
      R"("permission_level":100}],"roles":[],"applied":true})");
  ASSERT_TRUE(admins) << admins.error().text();
  // The list itself is optional, so its presence has to be checked before it is dereferenced and
  // indexed.
  ASSERT_TRUE(admins->Admins);
  // The id is text for good reason: 76561198000000001 lies above 2 to the power of 53 and is odd,
  // so a double could not hold it exactly.
  EXPECT_EQ((*admins->Admins)[0].UserID, "76561198000000001");
  EXPECT_EQ((*admins->Admins)[0].PermissionLevel, 100);
  // "applied" was in the input but is not written back. "roles" was given empty and stays [],
  // whereas "platforms" was missing and becomes null.
  EXPECT_EQ(json::encode(*admins),
            R"({"admins":[{"platform":"steam","userid":"76561198000000001","name":"Mira","role":"admin",)"
            R"("permission_level":100}],"roles":[],"platforms":null})");
}

// The values under "settings" have no fixed type: text, number, boolean and array are carried
// through as they came.
TEST(GameserverRecordsTest, SettingsDocumentPassesOpaqueValuesOn) {
  const auto document = json::decode<GameserverSettingsDocument>(
      R"({"settings":{"world_name":"Midgard","max_players":10,"pvp":false,"mods":["a"]},)"
      R"("applied_settings":null,"version":7,"applied_version":"v6","apply_status":"pending"})");
  ASSERT_TRUE(document) << document.error().text();
  ASSERT_TRUE(document->Settings);
  EXPECT_EQ(document->Settings->size(), 4u);
  // Null leaves no map at all, which differs from a map without entries.
  EXPECT_FALSE(document->AppliedSettings);
  // The setting names come out sorted, with "max_players" first although "world_name" led the
  // input; the record's own members keep their declared order. Callers cannot rely on the sender's
  // order of settings.
  EXPECT_EQ(json::encode(*document),
            R"({"settings":{"max_players":10,"mods":["a"],"pvp":false,"world_name":"Midgard"},)"
            R"("applied_settings":null,"version":7,"applied_version":"v6","apply_status":"pending",)"
            R"("last_error_code":null,"updated_at":"","last_applied_at":null})");
  // The values may be of any kind, but the container must be an object.
  EXPECT_FALSE(json::decode<GameserverSettingsDocument>(R"({"settings":["not","an","object"]})"));
}

TEST(GameserverRecordsTest, OptionalNumbersTellZeroFromAbsent) {
  const auto operation = json::decode<CustomerOperation>(
      R"({"id":"op-1","type":"console_command","resource_type":"gameserver","resource_id":"gs-4711",)"
      R"("status":"running","progress":0,"attempt":1,"max_attempts":3,"retrying":false})");
  ASSERT_TRUE(operation);
  // An optional equals 0.0 only if it holds a value, so this would fail if a progress of zero were
  // read as absent.
  EXPECT_EQ(operation->Progress, 0.0);
  const auto queued = json::decode<CustomerOperation>(R"({"id":"op-2","progress":null})");
  ASSERT_TRUE(queued);
  EXPECT_FALSE(queued->Progress);
  // Only "progress" can tell the two apart. "attempt" and "max_attempts" are plain numbers, so a
  // missing one is written as 0 and looks the same as a real zero.
  EXPECT_EQ(json::encode(*queued),
            R"({"id":"op-2","type":"","resource_type":"","resource_id":null,"status":"","progress":null,)"
            R"("attempt":0,"max_attempts":0,"retrying":false,"message":null,"created_at":"","updated_at":"",)"
            R"("started_at":null,"finished_at":null})");
}

TEST(GameserverRecordsTest, ConsoleLinesAbsentOrEmpty) {
  const auto absent =
      json::decode<GameserverConsoleSnapshot>(R"({"console":{"command_ready":true},"gameserver_id":"gs-1"})");
  ASSERT_TRUE(absent);
  // The missing "lines" is written as null, so the front end can tell that no lines were
  // delivered.
  EXPECT_EQ(json::encode(*absent),
            R"({"console":{"collected_at":null,"lines":null,"command_ready":true},"gameserver_id":"gs-1"})");
  // The other half of the rule: a list that was delivered without entries stays [] and does not
  // turn into null.
  const auto empty = json::decode<GameserverLogs>(R"({"logs":[],"count":0})");
  ASSERT_TRUE(empty);
  EXPECT_EQ(json::encode(*empty), R"({"logs":[],"collected_at":null,"count":0})");
}

}  // namespace
}  // namespace tavonix::models
