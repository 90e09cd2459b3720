/*
 * Checks the life of the notification loop and the text of its toasts. Start runs cycles in the
 * background, Wake or the ticker asks for the next one, and Stop, ServiceShutdown or destroying
 * the service ends them. The tests follow the loop from outside by counting the requests that
 * reach the fake platform. The text tests need no loop: they call prepareToast directly or notify
 * through a service that was never started.
 */
#include "services/notification_service.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "support/eventually.hpp"
#include "support/notification_fakes.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;
using namespace tavonix::testing;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// --- The loop --------------------------------------------------------------------

TEST(NotificationLoop, WakeUpsDuringACycleCauseExactlyOneMore) {
  NotificationHarness h;
  std::mutex gateMu;
  std::condition_variable gateCv;
  bool open = false;
  h.change([&](NotificationPlatform& p) {
    // Holds the first cycle inside its inbox request until the gate opens, so that all wake-ups
    // fall into a running cycle. The gate stays open afterwards, and the second cycle passes
    // straight through.
    p.beforeInbox = [&] {
      std::unique_lock lock(gateMu);
      gateCv.wait(lock, [&] { return open; });
    };
  });
  ASSERT_TRUE(h.service->Start());
  ASSERT_TRUE(eventually([&] { return h.gets(inboxPath) == 1; }));
  // Fifty wake-ups must melt into a single pending one, giving two cycles in all and not 51.
  for (int i = 0; i < 50; ++i) h.service->Wake();
  {
    // The flag changes under the mutex, so the waiting thread cannot miss the notification between
    // testing the flag and going to sleep.
    const std::lock_guard lock(gateMu);
    open = true;
  }
  gateCv.notify_all();
  ASSERT_TRUE(eventually([&] { return h.gets(conversationsPath) == 2; }));
  // A third cycle would have begun by now if the wake-ups had been counted.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(h.gets(inboxPath), 2);
  // The hook refers to the gate variables, which are declared after the harness and so destroyed
  // before it. Ending the service here keeps the hook from running once they are gone.
  h.service.reset();
}

TEST(NotificationLoop, TheTickerStartsCycles) {
  // Nothing wakes the loop in this test, so the cycles after the first come from the 20ms ticker.
  NotificationHarness h({20ms});
  h.start();
  EXPECT_TRUE(eventually([&] { return h.gets(conversationsPath) >= 3; }));
}

TEST(NotificationLoop, StopThenStartBeginsSilentlyAgain) {
  NotificationHarness h;
  int opened = 0;
  h.service->SetIncomingMessageHandler([&] { ++opened; });
  h.start();
  h.service->ObserveSnapshot(snapshotOf({friendWith("u1", "offline")}));
  ASSERT_TRUE(h.service->Start()) << "a second Start while running does nothing";

  // These arrivals would be reported by a further cycle of the same run. After Stop and a new
  // start they are part of a first look and stay silent.
  h.change([](NotificationPlatform& p) {
    p.inbox = {notification("n1", false, "Wartung", "Heute Nacht")};
    p.incoming = {incomingRequest("f1", user("u1", "Mia"))};
    p.conversations = {conversation("c1", user("u1", "Mia"), 1, std::pair{"m1", "u1"})};
  });
  h.service->Stop();
  // Stop also forgets presence: compared with the offline snapshot from before, this one would
  // have announced the friend.
  h.service->ObserveSnapshot(snapshotOf({friendWith("u1", "online")}));
  h.start();
  h.cycle();
  h.finish();

  EXPECT_THAT(h.notifier.shown(), IsEmpty());
  EXPECT_THAT(h.events.named("tavonix:message:incoming"), IsEmpty());
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(h.gets(inboxPath), 4) << "one loop at a time: two cycles per run and the one ended by finish";
}

TEST(NotificationLoop, ShutdownStopsTheLoop) {
  NotificationHarness h;
  h.start();
  EXPECT_TRUE(h.service->ServiceShutdown());
  h.service->Wake();
  // That nothing happens cannot be waited for, so a fixed pause gives a wrongly started cycle time
  // to show up in the count.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(h.gets(inboxPath), 1);
}

// --- Showing a notification -------------------------------------------------------

std::string repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

struct ToastCase {
  std::string name;
  std::string title;
  std::string body;
  // Empty when nothing is to be shown.
  std::optional<Toast> shown;
};

class NotificationToastText : public ::testing::TestWithParam<ToastCase> {};

TEST_P(NotificationToastText, IsTrimmedAndCut) {
  const ToastCase& row = GetParam();
  const std::optional<Toast> toast = prepareToast(row.title, row.body);
  // Asserted and not just expected, so that an empty expected value is never dereferenced below.
  ASSERT_EQ(toast.has_value(), row.shown.has_value());
  if (toast) {
    EXPECT_EQ(*toast, *row.shown);
  }
}

// Up to 240 characters stay whole. Longer text keeps its first 237 and gets an ellipsis, so 241
// letters become 238 characters. Counting goes by character: 240 umlauts are 480 bytes and stay
// uncut. Trimming comes first and also removes the no-break space, which leaves an empty body and
// so no toast, while an empty title is replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationToastText,
    ::testing::Values(
        ToastCase{"Plain", " Titel ", "\tText\n", Toast{"Titel", "Text"}},
        ToastCase{"EmptyBodyShowsNothing", "Titel", " \u00a0 ", std::nullopt},
        ToastCase{"EmptyTitleIsTheAppName", "  ", "Text", Toast{"Tavonix", "Text"}},
        ToastCase{"Exactly240Stays", "T", repeat("a", 240), Toast{"T", repeat("a", 240)}},
        ToastCase{"241IsCut", "T", repeat("a", 241), Toast{"T", repeat("a", 237) + "…"}},
        ToastCase{"CountsCharactersNotBytes", "T", repeat("ä", 240), Toast{"T", repeat("ä", 240)}},
        ToastCase{"CutsBetweenCharacters", "T", repeat("€", 300), Toast{"T", repeat("€", 237) + "…"}},
        ToastCase{"TrimsBeforeCounting", "T", "  " + repeat("b", 240) + "  ", Toast{"T", repeat("b", 240)}}),
    caseName<ToastCase>);

TEST(NotificationFriendRequestSent, ConfirmsTheSentRequest) {
  NotificationHarness h;
  h.service->NotifyFriendRequestSent("  Mia ");
  h.service->NotifyFriendRequestSent(" ");
  // The cut applies to the whole sentence: "Anfrage an " takes 11 characters, which leaves 226 of
  // the 237 for the name, and the words after it are lost.
  h.service->NotifyFriendRequestSent(repeat("x", 250));
  h.setSwitches([](models::ClientSettings& s) { s.NotifyFriendRequests = false; });
  // The switch is off by now, so "Kai" is missing from the expected toasts.
  h.service->NotifyFriendRequestSent("Kai");
  h.service.reset();
  EXPECT_THAT(
      h.notifier.shown(),
      UnorderedElementsAre(
          Toast{"Freundschaftsanfrage gesendet", "Anfrage an Mia wurde erfolgreich gesendet."},
          Toast{"Freundschaftsanfrage gesendet", "Die Freundschaftsanfrage wurde erfolgreich gesendet."},
          Toast{"Freundschaftsanfrage gesendet", "Anfrage an " + repeat("x", 226) + "…"}));
}

}  // namespace
}  // namespace tavonix::services
