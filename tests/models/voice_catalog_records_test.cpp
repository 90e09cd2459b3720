/*
 * Reads catalogue and voice answers and writes them again, mostly through reencode, which returns
 * the text written for a record read from the given text. An input that is complete and in the
 * written order must come back unchanged, which pins key names, order and number formats in one
 * comparison. Shorter inputs show what is filled in for members left out. Steam ids get their own
 * tables because they arrive as text or number but are held as text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/record.hpp"
#include "models/catalog.hpp"
#include "models/voice.hpp"
#include "support/reencode.hpp"

namespace tavonix::models {
namespace {

using testing::reencode;

TEST(CatalogRecordsTest, SteamAppIDKeepsTextOrNumberLiteral) {
  struct Case {
    // Begins with its own comma so that it can be spliced in behind the name; the empty entry
    // yields a game without the member at all.
    const char* member;
    std::optional<std::string> id;
  };
  const Case cases[] = {
      {R"(,"steam_app_id":252490)", "252490"},   {R"(,"steam_app_id":"252490")", "252490"},
      {R"(,"steam_app_id":7.30e2)", "7.30e2"},   {R"(,"steam_app_id":"")", ""},
      {R"(,"steam_app_id":null)", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : cases) {
    // The first case gives [{"game_id":"rust","name":"Rust","steam_app_id":252490}], a list with a
    // single game.
    const std::string games = std::string(R"([{"game_id":"rust","name":"Rust")") + c.member + "}]";
    const auto decoded = json::decode<std::vector<GameMetadata>>(games);
    ASSERT_TRUE(decoded) << games;
    // Comparing optionals keeps the empty id apart from the missing one.
    EXPECT_EQ((*decoded)[0].SteamAppID, c.id) << games;
  }
  // Toward the front end the id is always text.
  EXPECT_NE(reencode<GameMetadata>(R"({"steam_app_id":252490})").find(R"("steam_app_id":"252490")"),
            std::string::npos);
}

// The first game is valid and the second is not, so a decoder that skipped or dropped bad entries
// would be caught here.
TEST(CatalogRecordsTest, SteamAppIDOfAnotherKindFailsTheWholeGamesAnswer) {
  for (const char* value : {"{}", "[252490]", "true"}) {
    const std::string games =
        std::string(R"([{"game_id":"ok","steam_app_id":1},{"game_id":"rust","steam_app_id":)") + value + "}]";
    EXPECT_FALSE(json::decode<json::List<GameMetadata>>(games)) << games;
  }
  // The message names the record, the JSON key and the type wanted. That type is string because
  // the id is held as text, even though a number would have been accepted.
  EXPECT_EQ(json::decode<GameMetadata>(R"({"steam_app_id":{}})").error().text(),
            "json: cannot unmarshal object into field GameMetadata.steam_app_id of type string");
}

// Each of the two ids follows the text-or-number rule on its own, so the rows mix the forms: 730
// without quotes and "740" with them both end up as text.
TEST(CatalogRecordsTest, CatalogueEntryDecodesBothSteamIDsToText) {
  struct Case {
    const char* members;
    // If false, the decode has to fail and the two expected ids are not looked at.
    bool ok;
    std::optional<std::string> game;
    std::optional<std::string> server;
  };
  const Case cases[] = {
      {R"("steam_game_app_id":"252490","steam_server_app_id":258550)", true, "252490", "258550"},
      {R"("steam_game_app_id":730,"steam_server_app_id":"740")", true, "730", "740"},
      {R"("steam_game_app_id":null)", true, std::nullopt, std::nullopt},
      {R"("steam_game_app_id":"1","steam_server_app_id":false)", false, {}, {}},
      {R"("steam_game_app_id":["1"],"steam_server_app_id":"2")", false, {}, {}},
  };
  for (const Case& c : cases) {
    const std::string catalog = std::string(R"({"games":[{"key":"rust",)") + c.members + R"(}],"count":1})";
    const auto decoded = json::decode<PublicGameCatalog>(catalog);
    ASSERT_EQ(decoded.has_value(), c.ok) << catalog;
    // A failed decode holds no entry to compare.
    if (!c.ok) continue;
    const PublicGameCatalogEntry& entry = (*decoded->Games)[0];
    EXPECT_EQ(entry.SteamGameAppID, c.game) << catalog;
    EXPECT_EQ(entry.SteamServerAppID, c.server) << catalog;
  }
}

TEST(CatalogRecordsTest, FullAnswersKeepKeysAndOrder) {
  // Members without a value are spelled out as null. The writer adds them anyway, so an input that
  // left them out would not match its own output.
  const char* game =
      R"({"game_id":"rust","name":"Rust","short_name":"Rust","icon_url":"https://cdn.example/rust.png",)"
      R"("cover_url":null,"accent":"#cd412b","steam_app_id":"252490","join_method":"steam",)"
      R"("supported_features":["console","mods"],"active":true,"updated_at":"2026-03-01T10:00:00Z"})";
  EXPECT_EQ(reencode<GameMetadata>(game), game);

  // The same comparison reaches into nested objects and lists, here the assets and the two
  // platforms.
  const char* catalog =
      R"({"games":[{"key":"rust","name":"rust","display_name":"Rust","provider":"steam",)"
      R"("steam_game_app_id":"252490","steam_server_app_id":"258550","discovery_status":"listed",)"
      R"("assets":{"icon_url":"https://cdn.example/i.png","cover_url":null,"thumbnail_url":null,)"
      R"("header_url":"https://cdn.example/h.jpg","capsule_url":null,"hero_url":null},)"
      R"("platforms":[{"platform":"windows","status":"supported","note":null},)"
      R"({"platform":"linux","status":"planned","note":"Proton"}],"updated_at":"2026-03-01T10:00:00Z"}],)"
      R"("count":1})";
  EXPECT_EQ(reencode<PublicGameCatalog>(catalog), catalog);

  const char* downloads =
      R"({"windows_enabled":true,"linux_enabled":false,"updated_at":"2026-03-01T10:00:00Z"})";
  EXPECT_EQ(reencode<TavonixDownloadAvailability>(downloads), downloads);

  // Lists the platform left out reach the front end as null, empty ones as [].
  EXPECT_EQ(reencode<PublicGameCatalog>(R"({"count":0})"), R"({"games":null,"count":0})");
  EXPECT_EQ(reencode<PublicGameCatalog>(R"({"games":[],"count":0})"), R"({"games":[],"count":0})");
  // Looks at this one member only, so the nulls and defaults written for the rest of the game do
  // not matter.
  const auto bare = json::toValue(*json::decode<GameMetadata>(R"({"game_id":"x","supported_features":[]})"));
  EXPECT_EQ(json::write(*bare.find("supported_features")), "[]");
}

// "max_members" is optional and becomes null when missing, so no limit is not mistaken for a limit
// of 0; "updated_at" is plain text and becomes "".
TEST(VoiceRecordsTest, ChannelWithoutMaxMembersIsWrittenWithNull) {
  EXPECT_EQ(
      reencode<ChorvaneChannel>(R"({"id":"ch1","community_id":"co1","name":"Lobby","type":"voice"})"),
      R"({"id":"ch1","community_id":"co1","name":"Lobby","type":"voice","max_members":null,"updated_at":""})");
  EXPECT_NE(reencode<ChorvaneChannel>(R"({"max_members":8})").find(R"("max_members":8)"), std::string::npos);
}

TEST(VoiceRecordsTest, FullAnswersKeepKeysAndOrder) {
  const char* status =
      R"({"enabled":true,"ready":true,"region":"eu-central","signaling_url":"wss://voice.example/rtc",)"
      R"("stun_urls":["stun:stun.example:3478"],"turn_configured":true,"updated_at":"2026-03-01T10:00:00Z"})";
  EXPECT_EQ(reencode<ChorvaneStatus>(status), status);

  const char* join =
      R"({"runtime_contract":"v2","voice_session_id":"vs-1","participant_session_id":"ps-1",)"
      R"("media":{"provider":"livekit","server_url":"wss://media.example","participant_token":"pt-abc",)"
      R"("token_expires_at":"2026-03-01T11:00:00Z"},"resume_token":"rt-1"})";
  EXPECT_EQ(reencode<ChorvaneJoin>(join), join);

  const char* resume =
      R"({"rtc":{"url":"wss://media.example","participant_token":"pt-def","token_expires_at":"2026-03-01T12:00:00Z"},)"
      R"("resume_token":"rt-2","heartbeat_interval_seconds":15,"orphan_timeout_seconds":60})";
  EXPECT_EQ(reencode<ChorvaneResume>(resume), resume);

  // An order-sensitive case: three booleans of the same kind stand side by side, and
  // "server_muted" alone differs from its neighbours, so a swap with one of them would show.
  const char* participant =
      R"({"participant_session_id":"ps-1","user_id":"u1","display_name":"Mara","avatar_url":null,)"
      R"("device_role":"primary","primary":true,"self_muted":false,"self_deafened":false,"server_muted":true,)"
      R"("joined_at":"2026-03-01T10:00:00Z","last_heartbeat_at":"2026-03-01T10:00:15Z"})";
  EXPECT_EQ(reencode<ChorvaneParticipant>(participant), participant);

  EXPECT_EQ(reencode<ChorvaneHeartbeat>(R"({"next_heartbeat_in_seconds":15})"),
            R"({"next_heartbeat_in_seconds":15})");
}

TEST(VoiceRecordsTest, OverviewTellsAbsentListsFromEmptyOnes) {
  ChorvaneOverview overview;
  // A fresh overview writes its status as a full object, since that member is not optional, while
  // both lists are null.
  EXPECT_EQ(json::encode(overview),
            R"({"status":{"enabled":false,"ready":false,"region":null,"signaling_url":null,"stun_urls":null,)"
            R"("turn_configured":false,"updated_at":""},"communities":null})");
  // Creates the list without adding an entry, which turns null into [] in the text below.
  overview.Status.StunURLs.emplace();
  // The braces fill the members by position: id, name, description, role, updated_at. Reordering
  // them in ChorvaneCommunity would put these texts under the wrong keys.
  overview.Communities =
      std::vector<ChorvaneCommunity>{{"co1", "Gilde", "Abendrunde", "member", "2026-03-01"}};
  EXPECT_EQ(json::encode(overview),
            R"({"status":{"enabled":false,"ready":false,"region":null,"signaling_url":null,"stun_urls":[],)"
            R"("turn_configured":false,"updated_at":""},"communities":[{"id":"co1","name":"Gilde",)"
            R"("description":"Abendrunde","role":"member","updated_at":"2026-03-01"}]})");
}

}  // namespace
}  // namespace tavonix::models
