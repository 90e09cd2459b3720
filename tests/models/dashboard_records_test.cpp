/*
 * Pins how a dashboard server is written to and read from JSON when both it and the summary it
 * extends have a member called Game. The outer Game hides the inherited one, so the inherited one
 * is reached as GameserverSummary::Game, and only the outer one may appear under the key "game". A
 * default-built DashboardData fixes which parts are written as an empty array and which as null.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/json/record.hpp"
#include "models/dashboard.hpp"

namespace tavonix::models {
namespace {

// Walks the whole object because a lookup by key yields a single member and could not show that a
// key was written twice.
int membersNamed(const json::Value& object, std::string_view key) {
  int count = 0;
  for (const auto& [name, value] : object.asObject()) count += name == key ? 1 : 0;
  return count;
}

DashboardServer serverWithSummaryGame() {
  DashboardServer server;
  server.ID = "srv_1";
  server.GameType = "valheim";
  // The server's own Game stays empty, and the distinct name makes this value easy to spot if it
  // is written.
  server.GameserverSummary::Game = GameserverGame{.GameID = "valheim", .Name = "Valheim (summary)"};
  return server;
}

TEST(DashboardRecordsTest, ServerCarriesExactlyOneGameMember) {
  DashboardServer server = serverWithSummaryGame();

  // No hosted game matched: the summary's game is not written in its place.
  json::Value encoded = json::toValue(server);
  EXPECT_EQ(membersNamed(encoded, "game"), 1);
  EXPECT_TRUE(encoded.find("game")->isNull());

  server.Game = GameMetadata{.GameID = "valheim", .Name = "Valheim", .JoinMethod = "copy"};
  encoded = json::toValue(server);
  EXPECT_EQ(membersNamed(encoded, "game"), 1);
  EXPECT_EQ(json::write(*encoded.find("game")), json::encode(*server.Game));
  EXPECT_EQ(*encoded.find("game_type"), json::Value("valheim"));
}

TEST(DashboardRecordsTest, ServerMembersFollowTheSummary) {
  const json::Value encoded = json::toValue(serverWithSummaryGame());
  std::vector<std::string> keys;
  for (const auto& [name, value] : encoded.asObject()) keys.push_back(name);
  // Comparing vectors checks order too: "game" stands after "runtime_metrics", not behind
  // "game_type".
  EXPECT_EQ(keys,
            (std::vector<std::string>{"id", "name", "game_type", "plan", "access", "region", "desired_state",
                                      "observed_state", "online", "last_observed_at", "created_at",
                                      "updated_at", "runtime_metrics", "game", "connection"}));
}

TEST(DashboardRecordsTest, GameIsReadAsTheHostedGame) {
  const auto server = json::decode<DashboardServer>(
      R"({"id":"srv_1","game_type":"valheim","game":{"game_id":"valheim","name":"Valheim","join_method":"copy"}})");
  ASSERT_TRUE(server) << server.error().text();
  ASSERT_TRUE(server->Game);
  EXPECT_EQ(server->Game->JoinMethod, "copy");
  // The single "game" key must fill only the outer member.
  EXPECT_FALSE(server->GameserverSummary::Game);
}

TEST(DashboardRecordsTest, EmptyDataHasAServerArrayAndNullElsewhere) {
  EXPECT_EQ(json::encode(DashboardData{}),
            R"({"servers":[],"games":null,"announcements":null,"friends":null,"self_presence":null,)"
            R"("wallet":null,"billing":null,"loaded_at":""})");
}

}  // namespace
}  // namespace tavonix::models
