/*
 * Drives NotificationService through friend requests, direct messages and presence, and checks the
 * toasts it shows and the events it emits. Requests and messages are compared from cycle to cycle:
 * a test sets the platform's state with change, start() lets a first cycle record it silently, and
 * cycle() runs another that reports what is new. Presence needs no running loop, as
 * ObserveSnapshot compares each snapshot with the one before it. The toasts are read only after
 * finish() or service.reset() has ended the service, so the list no longer grows while it is
 * checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/notification_service.hpp"
#include "support/eventually.hpp"
#include "support/notification_fakes.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;
using namespace tavonix::testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

// --- Friend requests ----------------------------------------------------------

struct RequestCase {
  std::string name;
  // Added to the one request that is known from the start, so the expected incoming count is this
  // size plus one.
  std::vector<models::FriendRequest> arriving;
  std::vector<Toast> toasts;
};

class NotificationFriendRequestSync : public ::testing::TestWithParam<RequestCase> {};

TEST_P(NotificationFriendRequestSync, NewIncomingRequestsAreAnnounced) {
  const RequestCase& row = GetParam();
  NotificationHarness h;
  // Present before the first cycle, so it must never appear in a toast, not even when others
  // arrive beside it.
  const auto known = incomingRequest("f0", user("u0", "Alt"));
  h.change([&](NotificationPlatform& p) {
    p.incoming = {known};
    p.outgoingCount = 2;
  });
  h.start();
  h.change([&](NotificationPlatform& p) {
    p.incoming = row.arriving;
    // The known request goes behind the new ones, so its place in the list changes while its id
    // stays. Only the id may decide what is new.
    p.incoming.push_back(known);
  });
  h.cycle();
  h.finish();

  EXPECT_THAT(h.notifier.shown(), UnorderedElementsAreArray(row.toasts));
  const auto counts = h.events.named("tavonix:friends:request-counts");
  // Later cycles may add further events, hence "at least". The assertion also ends the test before
  // counts[1] could be read out of range.
  ASSERT_GE(counts.size(), 2u);
  EXPECT_EQ(counts[0], R"({"incoming":1,"outgoing":2})");
  // The plus one is the known request: four arrivals give 5, and no arrivals give 1 again. That
  // last row shows that the counts are emitted even when they have not changed.
  EXPECT_EQ(counts[1], R"({"incoming":)" + std::to_string(row.arriving.size() + 1) + R"(,"outgoing":2})");
}

// Up to three new requests get a toast each, and four get a single one with their number, which
// leaves out the known request (4, not 5). The name is trimmed, a blank first name gives way to
// the second, here "kai", and with neither a general wording is used.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationFriendRequestSync,
    ::testing::Values(
        RequestCase{"FourOrMoreAreSummedUp",
                    {incomingRequest("f1", user("u1", "A")), incomingRequest("f2", user("u2", "B")),
                     incomingRequest("f3", user("u3", "C")), incomingRequest("f4", user("u4", "D"))},
                    {{"Neue Freundschaftsanfragen", "Du hast 4 neue Freundschaftsanfragen."}}},
        RequestCase{
            "UpToThreeAreAnnouncedEach",
            {incomingRequest("f1", user("u1", " Mia ")), incomingRequest("f2", user("u2", " ", "kai")),
             incomingRequest("f3", user("u3", std::nullopt, std::nullopt))},
            {{"Neue Freundschaftsanfrage", "Mia möchte dich als Freund hinzufügen."},
             {"Neue Freundschaftsanfrage", "kai möchte dich als Freund hinzufügen."},
             {"Neue Freundschaftsanfrage", "Ein Halvenkor-Nutzer möchte dich als Freund hinzufügen."}}},
        RequestCase{"KnownRequestsAloneSayNothing", {}, {}}),
    caseName<RequestCase>);

TEST(NotificationFriendRequestSync, ARequestThatWentAndCameBackIsNewAgain) {
  NotificationHarness h;
  const auto request = incomingRequest("f1", user("u1", "Mia"));
  h.change([&](NotificationPlatform& p) { p.incoming = {request}; });
  h.start();
  // An empty list makes the service forget f1. Known requests are those of the latest cycle and
  // not all ever seen, so the return of f1 below counts as an arrival. The single expected toast
  // also proves that start() announced nothing.
  h.change([](NotificationPlatform& p) { p.incoming = {}; });
  h.cycle();
  h.change([&](NotificationPlatform& p) { p.incoming = {request}; });
  h.cycle();
  h.finish();
  EXPECT_THAT(h.notifier.shown(),
              ElementsAre(Toast{"Neue Freundschaftsanfrage", "Mia möchte dich als Freund hinzufügen."}));
}

// --- Direct messages -------------------------------------------------------------

TEST(NotificationConversationSync, OnlyNewMessagesFromTheOtherUserAreNoticed) {
  NotificationHarness h;
  int opened = 0;
  h.service->SetIncomingMessageHandler([&] { ++opened; });
  const auto mia = user("u1", " Mia ");
  h.change([&](NotificationPlatform& p) {
    p.conversations = {conversation("c1", mia, 1, std::pair{"m1", "u1"}),
                       conversation("c2", user("u2", "Own"), 1, std::pair{"m2", "u2"})};
  });
  // Records m1 and m2 as already seen. Both are unread here, and neither may be reported later.
  h.start();

  h.change([&](NotificationPlatform& p) {
    // A message is reported when its id is new, the other user wrote it and the conversation has
    // unread messages. Only c1 and c6 meet all three. c6 did not exist in the first cycle, yet its
    // message is reported: the silent first look belongs to the whole sync, not to each
    // conversation.
    p.conversations = {
        conversation("c1", mia, 2, std::pair{"m3", "u1"}, "Bist du da?"),     // new from Mia
        conversation("c2", user("u2", "Own"), 1, std::pair{"m2", "u2"}),      // unchanged
        conversation("c3", user("u3", "Ich"), 1, std::pair{"m4", "me"}),      // written by the user
        conversation("c4", user("u4", "Gelesen"), 0, std::pair{"m5", "u4"}),  // nothing unread
        conversation("c5", user("u5", "Leer"), 1),                            // no message
        conversation("c6", user("u6", std::nullopt, " "), 1, std::pair{"m6", "u6"},
                     "Neu hier"),  // new conversation
    };
  });
  h.cycle();
  h.finish();

  // The event carries the user as the platform sent it, with the blanks around " Mia ", while the
  // toast below shows the trimmed name.
  models::IncomingMessageNotice first{"c1", mia, models::DirectMessage{"m3", "c1", "u1", "Bist du da?", "t"}};
  models::IncomingMessageNotice second{"c6", user("u6", std::nullopt, " "),
                                       models::DirectMessage{"m6", "c6", "u6", "Neu hier", "t"}};
  // Events follow the order of the conversation list, so c1 comes before c6. The toasts below are
  // compared without regard to order.
  EXPECT_THAT(h.events.named("tavonix:message:incoming"),
              ElementsAre(json::encode(first), json::encode(second)));
  // The handler runs once for each reported message, not once per cycle: both came in the same
  // cycle.
  EXPECT_EQ(opened, 2);
  EXPECT_THAT(h.notifier.shown(),
              UnorderedElementsAre(Toast{"Mia hat dir geschrieben", "Bist du da?"},
                                   Toast{"Ein Halvenkor-Nutzer hat dir geschrieben", "Neu hier"}));
}

TEST(NotificationConversationSync, TheFirstCycleNeverNoticesAndSwitchesGateOnlyTheToast) {
  NotificationHarness h;
  int opened = 0;
  h.service->SetIncomingMessageHandler([&] { ++opened; });
  h.setSwitches([](models::ClientSettings& s) { s.NotifyDirectMessages = false; });
  h.change([](NotificationPlatform& p) {
    p.conversations = {conversation("c1", user("u1", "Mia"), 3, std::pair{"m1", "u1"})};
  });
  h.start();
  // This second cycle sees m1 again, still with three unread messages. A known message id stays
  // silent however many are unread.
  h.cycle();
  EXPECT_THAT(h.events.named("tavonix:message:incoming"), IsEmpty());

  h.change([](NotificationPlatform& p) {
    p.conversations = {conversation("c1", user("u1", "Mia"), 4, std::pair{"m2", "u1"})};
  });
  h.cycle();
  h.finish();
  // With the switch for direct messages off, m2 still emits its event and calls the handler, and
  // only the toast is left out.
  EXPECT_EQ(h.events.named("tavonix:message:incoming").size(), 1u);
  EXPECT_EQ(opened, 1);
  EXPECT_THAT(h.notifier.shown(), IsEmpty());
}

// --- Presence -------------------------------------------------------------------

struct PresenceCase {
  std::string name;
  std::vector<models::FriendSummary> before;
  std::vector<models::FriendSummary> after;
  // Applied before the first snapshot. Left empty, the harness settings stay as they are.
  std::function<void(models::ClientSettings&)> switches;
  std::vector<Toast> toasts;
};

class NotificationPresence : public ::testing::TestWithParam<PresenceCase> {};

TEST_P(NotificationPresence, ChangesBetweenSnapshotsAreAnnounced) {
  const PresenceCase& row = GetParam();
  NotificationHarness h;
  // The check is needed because calling an empty std::function throws.
  if (row.switches) h.setSwitches(row.switches);
  // The first snapshot only sets the state to compare with, and any toast of a row comes from the
  // second one.
  h.service->ObserveSnapshot(snapshotOf(row.before));
  h.service->ObserveSnapshot(snapshotOf(row.after));
  h.service.reset();
  EXPECT_THAT(h.notifier.shown(), ElementsAreArray(row.toasts));
}

const Toast online{"Mia", "ist jetzt online."};

// A friend is announced as online on the step from offline or no presence to a reachable status,
// so online to busy is silent. The status is compared without blanks or case, as " AWAY " shows.
// When a game starts in the same step, the game toast replaces the online toast, but with game
// toasts off the online toast returns. A game counts as another one if its name differs or both
// ids are known and differ: "java" to "bedrock" is announced, "java" to no id is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationPresence,
    ::testing::Values(
        PresenceCase{"OfflineToAwayInCapitals",
                     {friendWith("u1", "offline")},
                     {friendWith("u1", " AWAY ")},
                     {},
                     {online}},
        PresenceCase{"NoPresenceToOnline",
                     {friendWith("u1", std::nullopt)},
                     {friendWith("u1", "online")},
                     {},
                     {online}},
        PresenceCase{"OnlineToBusy", {friendWith("u1", "online")}, {friendWith("u1", "busy")}, {}, {}},
        PresenceCase{
            "InvisibleToOffline", {friendWith("u1", "invisible")}, {friendWith("u1", "offline")}, {}, {}},
        PresenceCase{"OnlineAndGameAtOnceGivesTheGame",
                     {friendWith("u1", "offline")},
                     {friendWith("u1", "online", " Valheim ", "g1")},
                     {},
                     {{"Mia", "Spielt jetzt Valheim"}}},
        PresenceCase{"OnlineAndGameWithoutGameToasts",
                     {friendWith("u1", "offline")},
                     {friendWith("u1", "online", "Valheim", "g1")},
                     [](models::ClientSettings& s) { s.NotifyFriendGame = false; },
                     {online}},
        PresenceCase{"AnotherGame",
                     {friendWith("u1", "online", "Valheim", "g1")},
                     {friendWith("u1", "online", "Rust", "g2")},
                     {},
                     {{"Mia", "Spielt jetzt Rust"}}},
        PresenceCase{"SameNameOtherGameId",
                     {friendWith("u1", "online", "Minecraft", "java")},
                     {friendWith("u1", "online", "Minecraft", "bedrock")},
                     {},
                     {{"Mia", "Spielt jetzt Minecraft"}}},
        PresenceCase{"SameGameWithoutId",
                     {friendWith("u1", "online", "Minecraft", "java")},
                     {friendWith("u1", "online", "Minecraft")},
                     {},
                     {}},
        PresenceCase{"ANewFriendNever", {}, {friendWith("u1", "online", "Valheim", "g1")}, {}, {}},
        PresenceCase{"OnlineSwitchOff",
                     {friendWith("u1", "offline")},
                     {friendWith("u1", "online")},
                     [](models::ClientSettings& s) { s.NotifyFriendOnline = false; },
                     {}},
        PresenceCase{"MasterSwitchOff",
                     {friendWith("u1", "offline")},
                     {friendWith("u1", "online", "Valheim")},
                     [](models::ClientSettings& s) { s.DesktopNotifications = false; },
                     {}}),
    caseName<PresenceCase>);

TEST(NotificationPresence, TheFirstSnapshotIsSilentAndForgottenFriendsAreNewAgain) {
  NotificationHarness h;
  auto nameless = friendWith("u2", "offline");
  nameless.DisplayName = " ";
  nameless.Username = std::nullopt;
  h.service->ObserveSnapshot(snapshotOf({friendWith("u1", "online"), nameless}));
  // The empty snapshot makes the service forget both friends. Otherwise u2, offline in the first
  // snapshot and online in the last, would be announced at the end.
  h.service->ObserveSnapshot(snapshotOf({}));
  // u1 comes back as a new friend, silently, and is now known as offline. Its step to online in
  // the last snapshot is therefore the one change that is announced.
  h.service->ObserveSnapshot(snapshotOf({friendWith("u1", "offline")}));
  nameless.Presence->Status = "online";
  h.service->ObserveSnapshot(snapshotOf({friendWith("u1", "online"), nameless}));
  h.service.reset();
  // Exactly one toast, for u1. u2 is missing from the third snapshot, so it is new in the fourth
  // and stays silent although it is online.
  EXPECT_THAT(h.notifier.shown(), ElementsAre(online));
}

TEST(NotificationPresence, AFriendWithoutANameIsAFriend) {
  NotificationHarness h;
  auto nameless = friendWith("u2", "offline");
  nameless.DisplayName = std::nullopt;
  // A missing display name and a blank username both count as no name. Presence then has a wording
  // of its own, different from the one for requests and messages.
  nameless.Username = "  ";
  h.service->ObserveSnapshot(snapshotOf({nameless}));
  nameless.Presence->Status = "online";
  h.service->ObserveSnapshot(snapshotOf({nameless}));
  h.service.reset();
  EXPECT_THAT(h.notifier.shown(), ElementsAre(Toast{"Ein Freund", "ist jetzt online."}));
}

}  // namespace
}  // namespace tavonix::services
