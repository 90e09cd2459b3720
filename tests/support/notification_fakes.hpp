#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error.hpp"
#include "models/messages.hpp"
#include "models/realtime.hpp"
#include "services/notification_service.hpp"
#include "services/settings_service.hpp"
#include "support/fake_server.hpp"
#include "support/recording_events.hpp"
#include "support/temp_dir.hpp"

namespace tavonix::services {

bool operator==(const Toast& a, const Toast& b);
void PrintTo(const Toast& toast, std::ostream* out);

}  // namespace tavonix::services

namespace tavonix::testing {

inline constexpr std::string_view inboxPath = "/api/v1/notifications";
inline constexpr std::string_view requestsPath = "/api/v1/friends/requests";
inline constexpr std::string_view conversationsPath = "/api/v1/conversations";

// Test names from the table's name column.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& row) {
  return row.param.name;
}

// A desktop notifier that keeps every toast and can be made to fail.
class RecordingNotifier final : public platform::DesktopNotifier {
 public:
  Status Show(std::string_view title, std::string_view body) override;
  std::vector<services::Toast> shown() const;
  void setFailing(bool failing);

 private:
  mutable std::mutex mu_;
  std::vector<services::Toast> shown_;
  bool failing_ = false;
};

models::NotificationItem notification(std::string id, bool read, std::string title, std::string body);
models::UserSearchResult user(std::string id, std::optional<std::string> displayName,
                              std::optional<std::string> username = std::nullopt);
models::FriendRequest incomingRequest(std::string friendshipID, models::UserSearchResult from);
models::ConversationSummary conversation(
    std::string id, models::UserSearchResult other, std::int64_t unread,
    std::optional<std::pair<std::string, std::string>> last = std::nullopt, std::string content = "Hallo!");
// A friend called "Mia" with that presence status (none when nullopt),
// playing the game when one is named.
models::FriendSummary friendWith(std::string id, std::optional<std::string> status,
                                 std::optional<std::string> gameName = std::nullopt,
                                 std::optional<std::string> gameID = std::nullopt);
models::RealtimeSnapshot snapshotOf(std::vector<models::FriendSummary> friends);
// The inbox as the "tavonix:notifications:changed" event carries it.
std::string inboxJSON(const std::vector<models::NotificationItem>& items);

// The platform's side of the loop: what the customer API answers right now,
// changed by the tests between cycles.
struct NotificationPlatform {
  std::mutex mu;
  std::vector<models::NotificationItem> inbox;
  std::vector<models::FriendRequest> incoming;
  std::int64_t outgoingCount = 0;
  std::vector<models::ConversationSummary> conversations;
  // Called (without the lock) before the inbox is answered.
  std::function<void()> beforeInbox;

  void answer(const RecordedRequest& request, httplib::Response& response);
};

// A notification service against a fake customer API, with real settings
// in a temporary folder and recording notifier and event bus. Cycles are
// driven by Wake (the tick is an hour unless a test says otherwise).
class NotificationHarness {
 public:
  explicit NotificationHarness(services::NotificationService::Timing timing = {std::chrono::hours(1)});

  void change(const std::function<void(NotificationPlatform&)>& edit);
  void setSwitches(const std::function<void(models::ClientSettings&)>& edit);

  int gets(std::string_view path) const;
  std::vector<RecordedRequest> requests() const { return server.requests(); }

  // Starts a run and waits until its first cycle has fetched everything, so
  // changes made afterwards belong to the next cycle.
  void start();
  // One more cycle, fetched in full.
  void cycle();
  // Waits until the last cycle has done everything (the next one has begun)
  // and every notification it handed on has been shown, then ends the service.
  void finish();
  // Counts cycles afresh after some that fetched nothing.
  void restartCount() { cycles_ = gets(conversationsPath); }

  NotificationPlatform platform;
  std::atomic<bool> signedIn = true;
  std::atomic<int> tokenCalls = 0;
  RecordingNotifier notifier;
  RecordingEvents events;
  TempDir dir;
  FakeServer server;
  services::SettingsService settings;
  std::optional<services::NotificationService> service;

 private:
  void awaitCycle();

  int cycles_ = 0;
  int inboxFetches_ = 0;  // by the loop and by refreshes, up to the last cycle
};

}  // namespace tavonix::testing
