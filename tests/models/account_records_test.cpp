/*
 * Decodes answers into account, friend, review, status and message records and checks what is
 * passed on to the front end. Most tests follow one path: wire text goes through json::decode into
 * a record, some members are inspected, and json::encode must then give an exact text. The
 * expected texts settle for each member whether a missing value is written as null, as an empty
 * value or not at all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/json/record.hpp"
#include "models/account.hpp"
#include "models/messages.hpp"
#include "models/notifications.hpp"
#include "models/reviews.hpp"
#include "models/social.hpp"
#include "models/status.hpp"

namespace tavonix::models {
namespace {

TEST(AccountRecordsTest, SecurityEventIdIsTextOrNumber) {
  struct Case {
    const char* event;
    std::string id;
  };
  // A number becomes text by its literal and not by its value: 4.20e1 stays 4.20e1 and does not
  // turn into 42. A null id is accepted, unlike an absent one, which fails further down.
  const Case cases[] = {
      {R"({"id":42,"type":"login"})", "42"},
      {R"({"id":"ev-7","type":"login"})", "ev-7"},
      {R"({"id":null,"type":"login"})", ""},
      {R"({"id":4.20e1,"type":"login"})", "4.20e1"},
  };
  for (const Case& c : cases) {
    const auto event = json::decode<SecurityEvent>(c.event);
    // The message is built only when the check fails, so error() is not called on a successful
    // result.
    ASSERT_TRUE(event) << c.event << ": " << event.error().text();
    EXPECT_EQ(event->ID, c.id) << c.event;
    EXPECT_EQ(event->Type, "login") << c.event;
  }

  const auto list = json::decode<std::vector<SecurityEvent>>(R"([{"id":1},{"id":"2"}])");
  ASSERT_TRUE(list);
  EXPECT_EQ((*list)[0].ID, "1");
  // One event without an id fails the whole list.
  const auto missing = json::decode<std::vector<SecurityEvent>>(R"([{"id":1},{"type":"login"}])");
  ASSERT_FALSE(missing);
  // The JSON itself is complete, so this message does not prove that an answer was cut off; an
  // absent id gives it too.
  EXPECT_EQ(missing.error().text(), "unexpected end of JSON input");
  // A boolean or an array is refused rather than converted to text.
  EXPECT_FALSE(json::decode<SecurityEvent>(R"({"id":true})"));
  EXPECT_FALSE(json::decode<SecurityEvent>(R"({"id":["1"]})"));
  // The number keeps its literal toward the front end, as text.
  EXPECT_EQ(json::encode(json::decode<SecurityEvent>(R"({"id":42})").value()),
            R"({"id":"42","type":"","success":false,"ip_address":null,"user_agent":null,"created_at":""})");
}

TEST(AccountRecordsTest, FriendTakesTheNestedUserWholeWhenPresent) {
  struct Case {
    const char* name;
    const char* wire;
    std::string userID;
    std::optional<std::string> username;
    std::optional<std::string> avatarURL;
  };
  // The choice falls on the user object as a whole, not member by member. In "nested without
  // username" the flat name is dropped and the friend has no username; an empty object even clears
  // user_id and avatar_url. A null user counts as absent, so the flat members stay in force.
  const Case cases[] = {
      {"flat only", R"({"user_id":"u1","username":"flat","avatar_url":"/a.png"})", "u1", "flat", "/a.png"},
      {"nested wins", R"({"user_id":"u1","username":"flat","user":{"user_id":"u2","username":"nested"}})",
       "u2", "nested", std::nullopt},
      {"nested without username", R"({"user_id":"u1","username":"flat","user":{"user_id":"u2"}})", "u2",
       std::nullopt, std::nullopt},
      {"nested with nulls", R"({"user_id":"u1","username":"flat","user":{"user_id":null,"username":null}})",
       "", std::nullopt, std::nullopt},
      {"empty nested object", R"({"user_id":"u1","avatar_url":"/a.png","user":{}})", "", std::nullopt,
       std::nullopt},
      {"null user", R"({"user":null,"user_id":"u1","username":"flat","avatar_url":"/a.png"})", "u1", "flat",
       "/a.png"},
  };
  for (const Case& c : cases) {
    const auto friendSummary = json::decode<FriendSummary>(c.wire);
    ASSERT_TRUE(friendSummary) << c.name << ": " << friendSummary.error().text();
    EXPECT_EQ(friendSummary->UserID, c.userID) << c.name;
    EXPECT_EQ(friendSummary->Username, c.username) << c.name;
    EXPECT_EQ(friendSummary->AvatarURL, c.avatarURL) << c.name;
  }

  // Here the nested user comes before the flat members, in the table above mostly after them, so
  // the result must not depend on their order: Mira wins over Flat. The unknown member "extra" is
  // ignored.
  const auto nested = json::decode<FriendSummary>(
      R"({"friendship_id":"f1","user":{"user_id":"u2","display_name":"Mira"},"user_id":"u1",)"
      R"("display_name":"Flat","status":"accepted","created_at":"2024-05-01T10:00:00Z","extra":1})");
  ASSERT_TRUE(nested);
  // Toward the front end the friend is flat: no "user", and no presence is null.
  EXPECT_EQ(json::encode(*nested),
            R"({"friendship_id":"f1","user_id":"u2","username":null,"display_name":"Mira","avatar_url":null,)"
            R"("status":"accepted","presence":null,"created_at":"2024-05-01T10:00:00Z","accepted_at":null})");
}

TEST(AccountRecordsTest, FriendWireFailuresFailTheWholeList) {
  // Each list begins with a valid friend, so a decoder that merely skipped bad entries would
  // return one friend instead of failing. The wrong types sit at different depths, from a flat
  // user_id to the activity inside a presence. Unlike the id of a security event, the nested
  // user_id does not take a number.
  const char* cases[] = {
      R"([{"user_id":"u1"},{"user":"u2"}])",
      R"([{"user_id":"u1"},{"user":{"user_id":7}}])",
      R"([{"user_id":"u1"},{"presence":{"activity":[]}}])",
      R"([{"user_id":"u1"},{"user_id":false}])",
  };
  for (const char* text : cases) EXPECT_FALSE(json::decode<std::vector<FriendSummary>>(text)) << text;
}

TEST(AccountRecordsTest, FriendPresenceKeepsItsActivity) {
  const auto friendSummary =
      json::decode<FriendSummary>(R"({"user":{"user_id":"u2"},"presence":{"user_id":"u2","status":"online",)"
                                  R"("activity":{"type":"playing","game_id":"valheim","joinable":false}}})");
  ASSERT_TRUE(friendSummary) << friendSummary.error().text();
  // Presence and activity can each be missing, so both are asserted before anything behind them is
  // read; a failed ASSERT leaves the test at once.
  ASSERT_TRUE(friendSummary->Presence);
  ASSERT_TRUE(friendSummary->Presence->Activity);
  EXPECT_EQ(friendSummary->Presence->Activity->GameID, "valheim");
  EXPECT_EQ(friendSummary->Presence->Activity->Joinable, false);
  // Absence takes two forms in this text: last_seen_at and the activity's unset members are null,
  // while updated_at is an empty string. The joinable that was sent as false must not turn into
  // null.
  EXPECT_EQ(json::encode(*friendSummary->Presence),
            R"({"user_id":"u2","status":"online","last_seen_at":null,"activity":{"type":"playing",)"
            R"("game_id":"valheim","game_name":null,"server_id":null,"server_name":null,"joinable":false,)"
            R"("started_at":null},"updated_at":""})");
}

TEST(AccountRecordsTest, ReviewLeavesOutAbsentModerationMembers) {
  // No moderation member was sent, so the output must equal the input, without a status or
  // created_at added as null.
  const auto bare = json::decode<Review>(
      R"({"id":"r1","author_name":"Jonas","rating":5,"title":"Top","body":"Läuft","verified_customer":true})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(
      json::encode(*bare),
      R"({"id":"r1","author_name":"Jonas","rating":5,"title":"Top","body":"Läuft","verified_customer":true})");

  // A null moderation_note is left out like an absent one, while status and created_at are kept.
  // Ordinary members that were not sent, such as author_name and title, are still written with
  // empty values.
  const auto moderated = json::decode<ReviewSubmission>(
      R"({"review":{"id":"r2","rating":4,"status":"pending","moderation_note":null,"created_at":"2024-06-01T08:00:00Z"},)"
      R"("moderation_required":true})");
  ASSERT_TRUE(moderated);
  EXPECT_EQ(
      json::encode(*moderated),
      R"({"review":{"id":"r2","author_name":"","rating":4,"title":"","body":"","verified_customer":false,)"
      R"("status":"pending","created_at":"2024-06-01T08:00:00Z"},"moderation_required":true})");
}

TEST(AccountRecordsTest, ListsTellAbsentFromEmptyTowardTheFrontEnd) {
  const auto absent = json::decode<PlatformStatus>(R"({"overall":"operational","message":"OK"})");
  ASSERT_TRUE(absent);
  EXPECT_EQ(json::encode(*absent),
            R"({"overall":"operational","message":"OK","components":null,"updated_at":""})");
  // An explicit null leaves the list unset just as an absent member does; only a real array, even
  // an empty one, sets it.
  const auto nullList = json::decode<PlatformStatus>(R"({"components":null})");
  ASSERT_TRUE(nullList);
  EXPECT_FALSE(nullList->Components);
  const auto empty = json::decode<PlatformStatus>(R"({"components":[]})");
  ASSERT_TRUE(empty);
  EXPECT_EQ(json::encode(*empty), R"({"overall":"","message":"","components":[],"updated_at":""})");

  // The inbox follows the same rule: a count of 0 does not turn the absent list into an empty one.
  const auto inbox = json::decode<NotificationInbox>(R"({"count":0,"unread_count":0})");
  ASSERT_TRUE(inbox);
  EXPECT_EQ(json::encode(*inbox), R"({"notifications":null,"count":0,"unread_count":0})");
}

TEST(AccountRecordsTest, ProfileUpdateSendsEveryMember) {
  // Members left unset are written as null and not omitted as in a review, so the update carries
  // all six keys.
  AccountProfileUpdate update;
  update.DisplayName = "Mira K.";
  update.Locale = "de-DE";
  EXPECT_EQ(json::encode(update), R"({"username":null,"display_name":"Mira K.","company_name":null,)"
                                  R"("phone":null,"avatar_url":null,"locale":"de-DE"})");
}

TEST(AccountRecordsTest, ReviewSummaryPassesTheAverageOn) {
  // The average is handled as a number, so 4.50 comes out as 4.5, unlike the id of a security
  // event, which keeps its literal.
  const auto rated = json::decode<ReviewSummary>(R"({"average_rating":4.50,"count":12,"verified_count":9})");
  ASSERT_TRUE(rated);
  EXPECT_EQ(json::encode(*rated), R"({"average_rating":4.5,"count":12,"verified_count":9})");
  // A missing average stays null and does not become 0, whereas the absent verified_count does
  // become 0.
  const auto unrated = json::decode<ReviewSummary>(R"({"average_rating":null,"count":0})");
  ASSERT_TRUE(unrated);
  EXPECT_EQ(json::encode(*unrated), R"({"average_rating":null,"count":0,"verified_count":0})");
}

TEST(AccountRecordsTest, FullAnswersRoundTripWithTheirKeys) {
  // The record has no member for "roles", so that key is lost on the way; the others come back in
  // the same order. Timestamps travel as text: the fraction and the +02:00 offset survive, and
  // nothing is converted to UTC.
  const auto profile = json::decode<AccountProfile>(
      R"({"id":"acc-1","email":"mira@example.de","username":"mira","display_name":"Mira K.",)"
      R"("company_name":null,"phone":"+49 30 1234","avatar_url":"https://cdn.example.de/a.png","locale":"de-DE",)"
      R"("customer_number":"K-10042","account_status":"active","customer_status":"verified",)"
      R"("created_at":"2023-01-02T03:04:05Z","updated_at":"2024-07-08T09:10:11.123+02:00","roles":["x"]})");
  ASSERT_TRUE(profile) << profile.error().text();
  EXPECT_EQ(
      json::encode(*profile),
      R"({"id":"acc-1","email":"mira@example.de","username":"mira","display_name":"Mira K.",)"
      R"("company_name":null,"phone":"+49 30 1234","avatar_url":"https://cdn.example.de/a.png",)"
      R"("locale":"de-DE","customer_number":"K-10042","account_status":"active","customer_status":"verified",)"
      R"("created_at":"2023-01-02T03:04:05Z","updated_at":"2024-07-08T09:10:11.123+02:00"})");

  const auto page = json::decode<ConversationPage>(
      R"({"conversations":[{"id":"c1","other":{"user_id":"u2","username":"jonas","display_name":null,)"
      R"("avatar_url":"/avatars/u2.png"},"unread_count":3,"last_message":{"id":"m9","conversation_id":"c1",)"
      R"("sender_id":"u2","content":"Bis gleich <3","created_at":"2024-07-08T09:00:00Z"},)"
      R"("created_at":"2024-01-01T00:00:00Z","updated_at":"2024-07-08T09:00:00Z"},)"
      R"({"id":"c2","other":{"user_id":"u3"},"unread_count":0,"last_message":null}],"count":2})");
  ASSERT_TRUE(page) << page.error().text();
  EXPECT_EQ(
      json::encode(*page),
      R"({"conversations":[{"id":"c1","other":{"user_id":"u2","username":"jonas","display_name":null,)"
      R"("avatar_url":"/avatars/u2.png"},"unread_count":3,"last_message":{"id":"m9","conversation_id":"c1",)"
      R"("sender_id":"u2","content":"Bis gleich \u003c3","created_at":"2024-07-08T09:00:00Z"},)"
      R"("created_at":"2024-01-01T00:00:00Z","updated_at":"2024-07-08T09:00:00Z"},)"
      R"({"id":"c2","other":{"user_id":"u3","username":null,"display_name":null,"avatar_url":null},)"
      R"("unread_count":0,"last_message":null,"created_at":"","updated_at":""}],"count":2})");
}

}  // namespace
}  // namespace tavonix::models
