/*
 * Checks how NotificationService turns new inbox entries into toasts, and what its calls to list,
 * mark and delete entries send. Every successful look at the inbox, by a cycle or by the refresh
 * after a change, records the entries as known and emits the whole inbox as an event. A toast
 * needs an unread entry that a cycle finds after the first look and that was not known before. A
 * cycle without a token does not count as a look, and List emits nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "services/notification_service.hpp"
#include "support/eventually.hpp"
#include "support/notification_fakes.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;
using namespace tavonix::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// --- Inbox ------------------------------------------------------------------

TEST(NotificationInboxSync, FirstCycleIsSilentThenUnreadArrivalsAreToastedOnce) {
  NotificationHarness h;
  const auto n1 = notification("n1", false, "Wartung", "Heute Nacht");
  h.change([&](NotificationPlatform& p) { p.inbox = {n1}; });
  h.start();
  // Waits for the event, as it may arrive after start() has returned.
  EXPECT_TRUE(eventually([&] { return h.events.named("tavonix:notifications:changed").size() == 1; }));
  EXPECT_EQ(h.events.named("tavonix:notifications:changed")[0], inboxJSON({n1}));

  // The blanks show where trimming happens: the toast text loses them, while the event is expected
  // to carry the entry unchanged.
  const auto n2 = notification("n2", false, "  Rechnung  ", " Neue Rechnung ");
  const auto n3 = notification("n3", true, "Gelesen", "Schon gelesen");
  h.change([&](NotificationPlatform& p) { p.inbox = {n2, n3, n1}; });
  h.cycle();
  // A second cycle over the same inbox must not toast n2 again.
  h.cycle();
  h.finish();

  EXPECT_THAT(h.notifier.shown(), ElementsAre(Toast{"Rechnung", "Neue Rechnung"}));
  const auto changed = h.events.named("tavonix:notifications:changed");
  // One event for each look, even when the inbox is unchanged, and finish() may add another.
  ASSERT_GE(changed.size(), 3u);
  EXPECT_EQ(changed[1], inboxJSON({n2, n3, n1}));
}

TEST(NotificationInboxSync, WithTheSwitchOffArrivalsAreSeenAndNeverToastedLater) {
  NotificationHarness h;
  h.setSwitches([](models::ClientSettings& s) { s.NotifyBackend = false; });
  h.start();
  h.change([](NotificationPlatform& p) { p.inbox = {notification("n1", false, "Wartung", "Heute Nacht")}; });
  h.cycle();
  // n1 was recorded as known while the switch was off, so turning it on does not bring the missed
  // toast back.
  h.setSwitches([](models::ClientSettings& s) { s.NotifyBackend = true; });
  h.cycle();
  h.finish();

  EXPECT_THAT(h.notifier.shown(), IsEmpty());
  EXPECT_GE(h.events.named("tavonix:notifications:changed").size(), 3u);
}

TEST(NotificationInboxSync, UnreadableSettingsMeanEverySwitchOnAndFailedToastsDoNotStopTheLoop) {
  NotificationHarness h;
  // The temporary stream closes at the end of this statement, so the broken text is on disk before
  // the service starts to read settings.
  std::ofstream(h.settings.path()) << "{not json";
  h.notifier.setFailing(true);
  h.start();
  h.change([](NotificationPlatform& p) { p.inbox = {notification("n1", false, "Wartung", "Heute Nacht")}; });
  h.cycle();
  // This second arrival can only be toasted if the loop went on after the toast for n1 had failed.
  // The fake records a toast even when it reports failure.
  h.change([](NotificationPlatform& p) { p.inbox.push_back(notification("n2", false, "Rechnung", "Neu")); });
  h.cycle();
  h.finish();

  EXPECT_THAT(h.notifier.shown(),
              UnorderedElementsAre(Toast{"Wartung", "Heute Nacht"}, Toast{"Rechnung", "Neu"}));
}

TEST(NotificationInboxSync, CyclesWithoutATokenChangeNothingAndSayNothing) {
  NotificationHarness h;
  h.start();
  h.signedIn = false;
  h.change([](NotificationPlatform& p) { p.inbox = {notification("n1", false, "Wartung", "Heute Nacht")}; });
  // Each of the three syncs asks for a token and gives up.
  const int before = h.tokenCalls;
  // The count is taken before waking. Taken later, it could already include calls of this cycle,
  // and the wait for three more would run out.
  h.service->Wake();
  ASSERT_TRUE(eventually([&] { return h.tokenCalls >= before + 3; }));
  // Still the one request from start(): without a token the inbox is not asked for.
  EXPECT_EQ(h.gets(inboxPath), 1);
  h.signedIn = true;
  h.restartCount();
  h.cycle();
  h.finish();

  // The toast proves that the cycles without a token neither recorded n1 as known nor turned the
  // next look into a silent first one.
  EXPECT_THAT(h.notifier.shown(), ElementsAre(Toast{"Wartung", "Heute Nacht"}));
}

// --- Inbox operations -------------------------------------------------------

TEST(NotificationInboxOperations, MarkReadWithABlankIdSendsNothing) {
  NotificationHarness h;
  // A blank id counts as success with nothing to do, so even the refresh that follows a real
  // change is left out.
  EXPECT_TRUE(h.service->MarkRead("   "));
  EXPECT_TRUE(h.service->Delete(""));
  EXPECT_THAT(h.requests(), IsEmpty());
}

TEST(NotificationInboxOperations, ChangesSendTheIdAsGivenAndRefreshTheInboxSilently) {
  NotificationHarness h;
  h.change(
      [](NotificationPlatform& p) { p.inbox = {notification("n9", false, "Neu", "Während der Änderung")}; });
  // The id is tested for being blank but not trimmed, so its leading blank reaches the path as
  // %20.
  ASSERT_TRUE(h.service->MarkRead(" n1"));
  ASSERT_TRUE(h.service->MarkAllRead());
  ASSERT_TRUE(h.service->Delete("n2"));

  std::vector<std::string> sent;
  for (const auto& request : h.requests()) sent.push_back(request.method + " " + request.target);
  // Each change is followed at once by its own refresh, which asks for read and unread entries
  // alike.
  EXPECT_THAT(sent, ElementsAre("POST /api/v1/notifications/%20n1/read",
                                "GET /api/v1/notifications?limit=100&unread_only=false",
                                "POST /api/v1/notifications/read-all",
                                "GET /api/v1/notifications?limit=100&unread_only=false",
                                "DELETE /api/v1/notifications/n2",
                                "GET /api/v1/notifications?limit=100&unread_only=false"));
  EXPECT_EQ(h.events.named("tavonix:notifications:changed").size(), 3u);

  // The refresh counted as the first look: n9 is known and never toasted.
  h.start();
  h.cycle();
  h.finish();
  EXPECT_THAT(h.notifier.shown(), IsEmpty());
}

TEST(NotificationInboxOperations, FailuresAreReturnedUnchangedWithoutARefresh) {
  NotificationHarness h;
  h.signedIn = false;
  EXPECT_EQ(h.service->MarkRead("n1").error().text(), "AUTH_REQUIRED");
  EXPECT_EQ(h.service->List(50, true).error().text(), "AUTH_REQUIRED");
  // Start needs a token too, and on failure it sends nothing.
  EXPECT_EQ(h.service->Start().error().text(), "AUTH_REQUIRED");
  EXPECT_THAT(h.requests(), IsEmpty());

  h.signedIn = true;
  // Errors from the platform get the name of the operation in front, while the token error above
  // comes back bare.
  EXPECT_EQ(h.service->MarkRead("missing").error().text(), "mark notification read: NOT_FOUND: gone");
  EXPECT_EQ(h.service->Delete("missing").error().text(), "delete notification: NOT_FOUND: gone");
  EXPECT_EQ(h.gets(inboxPath), 0);
  EXPECT_THAT(h.events.named("tavonix:notifications:changed"), IsEmpty());
}

TEST(NotificationInboxOperations, ListAndUnreadCountPassThrough) {
  NotificationHarness h;
  h.change([](NotificationPlatform& p) { p.inbox = {notification("n1", false, "Wartung", "Heute Nacht")}; });
  auto inbox = h.service->List(500, true);
  ASSERT_TRUE(inbox) << inbox.error().text();
  EXPECT_EQ(json::encode(*inbox), inboxJSON({notification("n1", false, "Wartung", "Heute Nacht")}));
  auto unread = h.service->UnreadCount();
  ASSERT_TRUE(unread) << unread.error().text();
  // The inbox holds one entry, so 7 is the number the platform reports and not a count of the
  // listed entries.
  EXPECT_EQ(*unread, 7);
  // The 500 asked for was lowered to 200 before sending.
  EXPECT_EQ(h.requests().at(0).target, "/api/v1/notifications?limit=200&unread_only=true");
  EXPECT_THAT(h.events.named("tavonix:notifications:changed"), IsEmpty());
}

}  // namespace
}  // namespace tavonix::services
