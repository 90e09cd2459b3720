#include "services/notification_service.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/json/record.hpp"
#include "models/messages.hpp"
#include "support/fake_server.hpp"
#include "support/session_fakes.hpp"
#include "support/temp_dir.hpp"

namespace tavonix::services {

bool operator==(const Toast& a, const Toast& b) {
  return a.title == b.title && a.body == b.body;
}
void PrintTo(const Toast& toast, std::ostream* out) {
  *out << "{\"" << toast.title << "\", \"" << toast.body << "\"}";
}

namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

constexpr std::string_view inboxPath = "/api/v1/notifications";
constexpr std::string_view requestsPath = "/api/v1/friends/requests";
constexpr std::string_view conversationsPath = "/api/v1/conversations";

// Test names from the table's name column.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& row) {
  return row.param.name;
}

// Waits (generously) until cond holds; false when it never did.
bool eventually(const std::function<bool()>& cond) {
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (!cond()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

class RecordingNotifier final : public platform::DesktopNotifier {
 public:
  Status Show(std::string_view title, std::string_view body) override {
    const std::lock_guard lock(mu_);
    shown_.push_back({std::string(title), std::string(body)});
    if (failing_) return fail("desktop notification: no notification service");
    return {};
  }
  std::vector<Toast> shown() const {
    const std::lock_guard lock(mu_);
    return shown_;
  }
  void setFailing(bool failing) {
    const std::lock_guard lock(mu_);
    failing_ = failing;
  }

 private:
  mutable std::mutex mu_;
  std::vector<Toast> shown_;
  bool failing_ = false;
};

class RecordingEvents final : public bridge::EventSink {
 public:
  void Emit(std::string_view name, const json::Value& data) override {
    const std::lock_guard lock(mu_);
    events_.emplace_back(std::string(name), json::write(data));
  }
  // The data of every event with this name, as JSON text.
  std::vector<std::string> named(std::string_view name) const {
    const std::lock_guard lock(mu_);
    std::vector<std::string> data;
    for (const auto& [eventName, text] : events_) {
      if (eventName == name) data.push_back(text);
    }
    return data;
  }

 private:
  mutable std::mutex mu_;
  std::vector<std::pair<std::string, std::string>> events_;
};

models::NotificationItem notification(std::string id, bool read, std::string title, std::string body) {
  models::NotificationItem item;
  item.ID = std::move(id);
  item.Type = "system";
  item.Title = std::move(title);
  item.Body = std::move(body);
  item.Read = read;
  item.CreatedAt = "2026-05-01T10:00:00Z";
  return item;
}

models::UserSearchResult user(std::string id, std::optional<std::string> displayName,
                              std::optional<std::string> username = std::nullopt) {
  return {std::move(id), std::move(username), std::move(displayName), std::nullopt};
}

models::FriendRequest incomingRequest(std::string friendshipID, models::UserSearchResult from) {
  return {std::move(friendshipID), std::move(from), "pending", "incoming",
          "2026-05-01T10:00:00Z",  std::nullopt};
}

models::ConversationSummary conversation(
    std::string id, models::UserSearchResult other, std::int64_t unread,
    std::optional<std::pair<std::string, std::string>> last = std::nullopt, std::string content = "Hallo!") {
  models::ConversationSummary summary;
  summary.ID = id;
  summary.Other = std::move(other);
  summary.UnreadCount = unread;
  if (last)
    summary.LastMessage = models::DirectMessage{last->first, id, last->second, std::move(content), "t"};
  return summary;
}

// The platform's side of the loop: what the customer API answers right now,
// changed by the tests between cycles.
struct Platform {
  std::mutex mu;
  std::vector<models::NotificationItem> inbox;
  std::vector<models::FriendRequest> incoming;
  std::int64_t outgoingCount = 0;
  std::vector<models::ConversationSummary> conversations;
  // Called (without the lock) before the inbox is answered.
  std::function<void()> beforeInbox;

  void answer(const testing::RecordedRequest& request, httplib::Response& response) {
    std::function<void()> hook;
    {
      const std::lock_guard lock(mu);
      hook = beforeInbox;
    }
    if (request.method == "GET" && request.path == inboxPath && hook) hook();
    const std::lock_guard lock(mu);
    std::string body;
    if (request.method == "GET" && request.path == inboxPath) {
      std::int64_t unread = 0;
      for (const auto& item : inbox) unread += item.Read ? 0 : 1;
      body = json::encode(models::NotificationInbox{inbox, static_cast<std::int64_t>(inbox.size()), unread});
    } else if (request.method == "GET" && request.path == requestsPath) {
      const bool isIncoming = testing::queryParameter("?" + request.query, "direction") == "incoming";
      models::FriendRequestPage page;
      page.Requests = isIncoming ? incoming : std::vector<models::FriendRequest>{};
      page.Count = isIncoming ? static_cast<std::int64_t>(incoming.size()) : outgoingCount;
      page.Direction = isIncoming ? "incoming" : "outgoing";
      body = json::encode(page);
    } else if (request.method == "GET" && request.path == conversationsPath) {
      body = json::encode(
          models::ConversationPage{conversations, static_cast<std::int64_t>(conversations.size())});
    } else if (request.path.find("missing") != std::string::npos) {
      response.status = 404;
      body = R"({"error":{"code":"NOT_FOUND","message":"gone"}})";
    } else if (request.method == "POST" && request.path.ends_with("/read")) {
      body = R"({"notification":)" + json::encode(notification("n1", true, "t", "b")) + "}";
    } else if (request.method == "GET" && request.path == "/api/v1/notifications/unread-count") {
      body = R"({"unread_count":7})";
    } else {
      response.status = 204;
      return;
    }
    response.set_content(body, "application/json");
  }
};

// A notification service against a fake customer API, with real settings
// in a temporary folder and recording notifier and event bus. Cycles are
// driven by Wake (the tick is an hour unless a test says otherwise).
class NotificationHarness {
 public:
  explicit NotificationHarness(NotificationService::Timing timing = {1h})
      : server([this](const testing::RecordedRequest& request, httplib::Response& response) {
          platform.answer(request, response);
        }),
        settings(dir.path() / "settings.json") {
    service.emplace(
        [this]() -> Result<std::string> {
          ++tokenCalls;
          if (!signedIn) return fail("AUTH_REQUIRED");
          return std::string("tok");
        },
        settings, api::CustomerClient(server.url()), notifier, events, timing);
  }

  void change(const std::function<void(Platform&)>& edit) {
    const std::lock_guard lock(platform.mu);
    edit(platform);
  }
  void setSwitches(const std::function<void(models::ClientSettings&)>& edit) {
    auto current = settings.Load();
    ASSERT_TRUE(current);
    edit(*current);
    ASSERT_TRUE(settings.Save(*current));
  }

  int gets(std::string_view path) const {
    int count = 0;
    for (const auto& request : server.requests()) count += request.method == "GET" && request.path == path;
    return count;
  }
  std::vector<testing::RecordedRequest> requests() const { return server.requests(); }

  // Starts a run and waits until its first cycle has fetched everything, so
  // changes made afterwards belong to the next cycle.
  void start() {
    ASSERT_TRUE(service->Start());
    awaitCycle();
  }
  // One more cycle, fetched in full.
  void cycle() {
    service->Wake();
    awaitCycle();
  }
  // Waits until the last cycle has done everything (the next one has begun)
  // and every notification it handed on has been shown, then ends the service.
  void finish() {
    service->Wake();
    ASSERT_TRUE(eventually([&] { return gets(inboxPath) > inboxFetches_; }));
    service.reset();
  }
  // Counts cycles afresh after some that fetched nothing.
  void restartCount() { cycles_ = gets(conversationsPath); }

  Platform platform;
  std::atomic<bool> signedIn = true;
  std::atomic<int> tokenCalls = 0;
  RecordingNotifier notifier;
  RecordingEvents events;
  testing::TempDir dir;
  testing::FakeServer server;
  SettingsService settings;
  std::optional<NotificationService> service;

 private:
  void awaitCycle() {
    ++cycles_;
    ASSERT_TRUE(eventually([&] { return gets(conversationsPath) >= cycles_; }));
    inboxFetches_ = gets(inboxPath);
  }

  int cycles_ = 0;
  int inboxFetches_ = 0;  // by the loop and by refreshes, up to the last cycle
};

std::string inboxJSON(const std::vector<models::NotificationItem>& items) {
  std::int64_t unread = 0;
  for (const auto& item : items) unread += item.Read ? 0 : 1;
  return json::encode(models::NotificationInbox{items, static_cast<std::int64_t>(items.size()), unread});
}

// --- Inbox ------------------------------------------------------------------

TEST(NotificationInboxSync, FirstCycleIsSilentThenUnreadArrivalsAreToastedOnce) {
  NotificationHarness h;
  const auto n1 = notification("n1", false, "Wartung", "Heute Nacht");
  h.change([&](Platform& p) { p.inbox = {n1}; });
  h.start();
  EXPECT_TRUE(eventually([&] { return h.events.named("tavonix:notifications:changed").size() == 1; }));
  EXPECT_EQ(h.events.named("tavonix:notifications:changed")[0], inboxJSON({n1}));

  const auto n2 = notification("n2", false, "  Rechnung  ", " Neue Rechnung ");
  const auto n3 = notification("n3", true, "Gelesen", "Schon gelesen");
  h.change([&](Platform& p) { p.inbox = {n2, n3, n1}; });
  h.cycle();
  h.cycle();
  h.finish();

  EXPECT_THAT(h.notifier.shown(), ElementsAre(Toast{"Rechnung", "Neue Rechnung"}));
  const auto changed = h.events.named("tavonix:notifications:changed");
  ASSERT_GE(changed.size(), 3u);
  EXPECT_EQ(changed[1], inboxJSON({n2, n3, n1}));
}

TEST(NotificationInboxSync, WithTheSwitchOffArrivalsAreSeenAndNeverToastedLater) {
  NotificationHarness h;
  h.setSwitches([](models::ClientSettings& s) { s.NotifyBackend = false; });
  h.start();
  h.change([](Platform& p) { p.inbox = {notification("n1", false, "Wartung", "Heute Nacht")}; });
  h.cycle();
  h.setSwitches([](models::ClientSettings& s) { s.NotifyBackend = true; });
  h.cycle();
  h.finish();

  EXPECT_THAT(h.notifier.shown(), IsEmpty());
  EXPECT_GE(h.events.named("tavonix:notifications:changed").size(), 3u);
}

TEST(NotificationInboxSync, UnreadableSettingsMeanEverySwitchOnAndFailedToastsDoNotStopTheLoop) {
  NotificationHarness h;
  std::ofstream(h.settings.path()) << "{not json";
  h.notifier.setFailing(true);
  h.start();
  h.change([](Platform& p) { p.inbox = {notification("n1", false, "Wartung", "Heute Nacht")}; });
  h.cycle();
  h.change([](Platform& p) { p.inbox.push_back(notification("n2", false, "Rechnung", "Neu")); });
  h.cycle();
  h.finish();

  EXPECT_THAT(h.notifier.shown(),
              UnorderedElementsAre(Toast{"Wartung", "Heute Nacht"}, Toast{"Rechnung", "Neu"}));
}

TEST(NotificationInboxSync, CyclesWithoutATokenChangeNothingAndSayNothing) {
  NotificationHarness h;
  h.start();
  h.signedIn = false;
  h.change([](Platform& p) { p.inbox = {notification("n1", false, "Wartung", "Heute Nacht")}; });
  // Each of the three syncs asks for a token and gives up.
  const int before = h.tokenCalls;
  h.service->Wake();
  ASSERT_TRUE(eventually([&] { return h.tokenCalls >= before + 3; }));
  EXPECT_EQ(h.gets(inboxPath), 1);
  h.signedIn = true;
  h.restartCount();
  h.cycle();
  h.finish();

  EXPECT_THAT(h.notifier.shown(), ElementsAre(Toast{"Wartung", "Heute Nacht"}));
}

// --- Inbox operations -------------------------------------------------------

TEST(NotificationInboxOperations, MarkReadWithABlankIdSendsNothing) {
  NotificationHarness h;
  EXPECT_TRUE(h.service->MarkRead("   "));
  EXPECT_TRUE(h.service->Delete(""));
  EXPECT_THAT(h.requests(), IsEmpty());
}

TEST(NotificationInboxOperations, ChangesSendTheIdAsGivenAndRefreshTheInboxSilently) {
  NotificationHarness h;
  h.change([](Platform& p) { p.inbox = {notification("n9", false, "Neu", "Während der Änderung")}; });
  ASSERT_TRUE(h.service->MarkRead(" n1"));
  ASSERT_TRUE(h.service->MarkAllRead());
  ASSERT_TRUE(h.service->Delete("n2"));

  std::vector<std::string> sent;
  for (const auto& request : h.requests()) sent.push_back(request.method + " " + request.target);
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
  EXPECT_EQ(h.service->Start().error().text(), "AUTH_REQUIRED");
  EXPECT_THAT(h.requests(), IsEmpty());

  h.signedIn = true;
  EXPECT_EQ(h.service->MarkRead("missing").error().text(), "mark notification read: NOT_FOUND: gone");
  EXPECT_EQ(h.service->Delete("missing").error().text(), "delete notification: NOT_FOUND: gone");
  EXPECT_EQ(h.gets(inboxPath), 0);
  EXPECT_THAT(h.events.named("tavonix:notifications:changed"), IsEmpty());
}

TEST(NotificationInboxOperations, ListAndUnreadCountPassThrough) {
  NotificationHarness h;
  h.change([](Platform& p) { p.inbox = {notification("n1", false, "Wartung", "Heute Nacht")}; });
  auto inbox = h.service->List(500, true);
  ASSERT_TRUE(inbox) << inbox.error().text();
  EXPECT_EQ(json::encode(*inbox), inboxJSON({notification("n1", false, "Wartung", "Heute Nacht")}));
  auto unread = h.service->UnreadCount();
  ASSERT_TRUE(unread) << unread.error().text();
  EXPECT_EQ(*unread, 7);
  EXPECT_EQ(h.requests().at(0).target, "/api/v1/notifications?limit=200&unread_only=true");
  EXPECT_THAT(h.events.named("tavonix:notifications:changed"), IsEmpty());
}

// --- Friend requests ----------------------------------------------------------

struct RequestCase {
  std::string name;
  std::vector<models::FriendRequest> arriving;
  std::vector<Toast> toasts;
};

class NotificationFriendRequestSync : public ::testing::TestWithParam<RequestCase> {};

TEST_P(NotificationFriendRequestSync, NewIncomingRequestsAreAnnounced) {
  const RequestCase& row = GetParam();
  NotificationHarness h;
  const auto known = incomingRequest("f0", user("u0", "Alt"));
  h.change([&](Platform& p) {
    p.incoming = {known};
    p.outgoingCount = 2;
  });
  h.start();
  h.change([&](Platform& p) {
    p.incoming = row.arriving;
    p.incoming.push_back(known);
  });
  h.cycle();
  h.finish();

  EXPECT_THAT(h.notifier.shown(), UnorderedElementsAreArray(row.toasts));
  const auto counts = h.events.named("tavonix:friends:request-counts");
  ASSERT_GE(counts.size(), 2u);
  EXPECT_EQ(counts[0], R"({"incoming":1,"outgoing":2})");
  EXPECT_EQ(counts[1], R"({"incoming":)" + std::to_string(row.arriving.size() + 1) + R"(,"outgoing":2})");
}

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
  h.change([&](Platform& p) { p.incoming = {request}; });
  h.start();
  h.change([](Platform& p) { p.incoming = {}; });
  h.cycle();
  h.change([&](Platform& p) { p.incoming = {request}; });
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
  h.change([&](Platform& p) {
    p.conversations = {conversation("c1", mia, 1, std::pair{"m1", "u1"}),
                       conversation("c2", user("u2", "Own"), 1, std::pair{"m2", "u2"})};
  });
  h.start();

  h.change([&](Platform& p) {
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

  models::IncomingMessageNotice first{"c1", mia, models::DirectMessage{"m3", "c1", "u1", "Bist du da?", "t"}};
  models::IncomingMessageNotice second{"c6", user("u6", std::nullopt, " "),
                                       models::DirectMessage{"m6", "c6", "u6", "Neu hier", "t"}};
  EXPECT_THAT(h.events.named("tavonix:message:incoming"),
              ElementsAre(json::encode(first), json::encode(second)));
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
  h.change([](Platform& p) {
    p.conversations = {conversation("c1", user("u1", "Mia"), 3, std::pair{"m1", "u1"})};
  });
  h.start();
  h.cycle();
  EXPECT_THAT(h.events.named("tavonix:message:incoming"), IsEmpty());

  h.change([](Platform& p) {
    p.conversations = {conversation("c1", user("u1", "Mia"), 4, std::pair{"m2", "u1"})};
  });
  h.cycle();
  h.finish();
  EXPECT_EQ(h.events.named("tavonix:message:incoming").size(), 1u);
  EXPECT_EQ(opened, 1);
  EXPECT_THAT(h.notifier.shown(), IsEmpty());
}

// --- Presence -------------------------------------------------------------------

models::FriendSummary friendWith(std::string id, std::optional<std::string> status,
                                 std::optional<std::string> gameName = std::nullopt,
                                 std::optional<std::string> gameID = std::nullopt) {
  models::FriendSummary summary;
  summary.FriendshipID = "f-" + id;
  summary.UserID = id;
  summary.DisplayName = "Mia";
  summary.Status = "accepted";
  if (status) {
    models::Presence presence;
    presence.UserID = id;
    presence.Status = *status;
    if (gameName || gameID) presence.Activity = models::Activity{"playing", gameID, gameName, {}, {}, {}, {}};
    summary.Presence = presence;
  }
  return summary;
}

models::RealtimeSnapshot snapshotOf(std::vector<models::FriendSummary> friends) {
  models::RealtimeSnapshot snapshot;
  snapshot.Friends = std::move(friends);
  return snapshot;
}

struct PresenceCase {
  std::string name;
  std::vector<models::FriendSummary> before;
  std::vector<models::FriendSummary> after;
  std::function<void(models::ClientSettings&)> switches;
  std::vector<Toast> toasts;
};

class NotificationPresence : public ::testing::TestWithParam<PresenceCase> {};

TEST_P(NotificationPresence, ChangesBetweenSnapshotsAreAnnounced) {
  const PresenceCase& row = GetParam();
  NotificationHarness h;
  if (row.switches) h.setSwitches(row.switches);
  h.service->ObserveSnapshot(snapshotOf(row.before));
  h.service->ObserveSnapshot(snapshotOf(row.after));
  h.service.reset();
  EXPECT_THAT(h.notifier.shown(), ElementsAreArray(row.toasts));
}

const Toast online{"Mia", "ist jetzt online."};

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
  h.service->ObserveSnapshot(snapshotOf({}));
  h.service->ObserveSnapshot(snapshotOf({friendWith("u1", "offline")}));
  nameless.Presence->Status = "online";
  h.service->ObserveSnapshot(snapshotOf({friendWith("u1", "online"), nameless}));
  h.service.reset();
  EXPECT_THAT(h.notifier.shown(), ElementsAre(online));
}

TEST(NotificationPresence, AFriendWithoutANameIsAFriend) {
  NotificationHarness h;
  auto nameless = friendWith("u2", "offline");
  nameless.DisplayName = std::nullopt;
  nameless.Username = "  ";
  h.service->ObserveSnapshot(snapshotOf({nameless}));
  nameless.Presence->Status = "online";
  h.service->ObserveSnapshot(snapshotOf({nameless}));
  h.service.reset();
  EXPECT_THAT(h.notifier.shown(), ElementsAre(Toast{"Ein Freund", "ist jetzt online."}));
}

// --- The loop --------------------------------------------------------------------

TEST(NotificationLoop, WakeUpsDuringACycleCauseExactlyOneMore) {
  NotificationHarness h;
  std::mutex gateMu;
  std::condition_variable gateCv;
  bool open = false;
  h.change([&](Platform& p) {
    p.beforeInbox = [&] {
      std::unique_lock lock(gateMu);
      gateCv.wait(lock, [&] { return open; });
    };
  });
  ASSERT_TRUE(h.service->Start());
  ASSERT_TRUE(eventually([&] { return h.gets(inboxPath) == 1; }));
  for (int i = 0; i < 50; ++i) h.service->Wake();
  {
    const std::lock_guard lock(gateMu);
    open = true;
  }
  gateCv.notify_all();
  ASSERT_TRUE(eventually([&] { return h.gets(conversationsPath) == 2; }));
  // A third cycle would have begun by now if the wake-ups had been counted.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(h.gets(inboxPath), 2);
  h.service.reset();
}

TEST(NotificationLoop, TheTickerStartsCycles) {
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

  h.change([](Platform& p) {
    p.inbox = {notification("n1", false, "Wartung", "Heute Nacht")};
    p.incoming = {incomingRequest("f1", user("u1", "Mia"))};
    p.conversations = {conversation("c1", user("u1", "Mia"), 1, std::pair{"m1", "u1"})};
  });
  h.service->Stop();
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
  std::optional<Toast> shown;
};

class NotificationToastText : public ::testing::TestWithParam<ToastCase> {};

TEST_P(NotificationToastText, IsTrimmedAndCut) {
  const ToastCase& row = GetParam();
  const std::optional<Toast> toast = prepareToast(row.title, row.body);
  ASSERT_EQ(toast.has_value(), row.shown.has_value());
  if (toast) {
    EXPECT_EQ(*toast, *row.shown);
  }
}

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
  h.service->NotifyFriendRequestSent(repeat("x", 250));
  h.setSwitches([](models::ClientSettings& s) { s.NotifyFriendRequests = false; });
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
