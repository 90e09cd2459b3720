#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "api/customer_client.hpp"
#include "bridge/event_sink.hpp"
#include "core/context.hpp"
#include "core/error.hpp"
#include "core/json/record.hpp"
#include "models/notifications.hpp"
#include "models/realtime.hpp"
#include "models/settings.hpp"
#include "platform/notifier.hpp"
#include "services/friend_request_notices.hpp"
#include "services/preamble.hpp"
#include "services/realtime_notifications.hpp"
#include "services/settings_service.hpp"

namespace tavonix::services {

// A desktop notification as it is handed to the notifier.
struct Toast {
  std::string title;
  std::string body;
};

// Title and body trimmed, a body longer than 240 characters cut to 237 and
// "…", an empty title replaced by the application name; nullopt when the
// body is empty (nothing is shown then).
std::optional<Toast> prepareToast(std::string_view title, std::string_view body);

// The first of display name and user name that is not blank, trimmed; else fallback.
std::string displayNameOr(const std::optional<std::string>& displayName,
                          const std::optional<std::string>& username, std::string_view fallback);

// The items of a list from the wire; an absent list has none.
template <class T>
const std::vector<T>& itemsOf(const json::List<T>& list) {
  static const std::vector<T> none;
  return list ? *list : none;
}

// How often the loop looks without being woken; tests shorten it.
struct NotificationTiming {
  Context::Clock::duration tick = std::chrono::seconds(10);
};

// Keeps the user told about what is new: a loop looks at the inbox, the
// incoming friend requests and the conversations every tick and on each
// wake-up, tells the front end and shows desktop notifications for what
// arrived since the last look; the realtime loop hands it every snapshot for
// the friends' presence. The first look of each kind after Start is silent.
// Safe for concurrent use; no lock is held across a request, a settings
// load, an event, the incoming-message handler or a notification.
class NotificationService final : public RealtimeNotifications, public FriendRequestNotices {
 public:
  using Timing = NotificationTiming;
  using IncomingMessageHandler = std::function<void()>;

  // settings, notifier and events must outlive the service.
  NotificationService(TokenSource tokenForAPI, const SettingsService& settings, api::CustomerClient client,
                      platform::DesktopNotifier& notifier, bridge::EventSink& events, Timing timing = {});
  // Stops the loop and waits for it and for every notification still being shown.
  ~NotificationService() override;
  NotificationService(const NotificationService&) = delete;
  NotificationService& operator=(const NotificationService&) = delete;

  // Bound for the front end. MarkRead, MarkAllRead and Delete look at the
  // inbox again after a success (without notifications); blank ids succeed
  // without a request.
  Result<models::NotificationInbox> List(std::int64_t limit, bool unreadOnly);
  Status MarkRead(const std::string& notificationID);
  Status MarkAllRead();
  Status Delete(const std::string& notificationID);
  Result<std::int64_t> UnreadCount();

  // Starts the loop unless it runs; fails only when there is no token.
  Status Start() override;
  // Ends the run and forgets everything seen, so the next run starts silently.
  void Stop() override;
  // Stop at process exit.
  Status ServiceShutdown();
  // Asks for one more look soon; never blocks, and wake-ups sent while one
  // is pending are one.
  void Wake() override;
  void ObserveSnapshot(const models::RealtimeSnapshot& snapshot) override;
  // The notification after the user sent a friend request.
  void NotifyFriendRequestSent(std::string_view displayName) override;
  // Called for each newly arrived direct message (it opens the friends window).
  void SetIncomingMessageHandler(IncomingMessageHandler handler);

 private:
  struct FriendPresenceState {
    std::string Status;
    std::string GameID;
    std::string GameName;
  };
  // How many notifications are still being shown. Shared with their tasks,
  // which touch it last, after the service may have stopped waiting.
  struct ToastTasks {
    std::mutex mu;
    std::condition_variable idle;
    int active = 0;
  };

  void runLoop(const Context& run);
  void syncAll(const Context& run, bool toastsAllowed);
  void syncInbox(const Context& ctx, bool toastsAllowed);
  void syncFriendRequests(const Context& ctx, bool toastsAllowed);
  void syncConversations(const Context& ctx, bool toastsAllowed);
  // The inbox sync after a change the user made, under its own deadline.
  void refreshInbox();
  // The settings, or the defaults when they cannot be read.
  models::ClientSettings loadSettings() const;
  // Hands the toast to the notifier on a task of its own; its failure is ignored.
  void sendDesktop(std::string_view title, std::string_view body);

  const TokenSource tokenForAPI_;
  const SettingsService& settings_;
  const api::CustomerClient client_;
  platform::DesktopNotifier& notifier_;
  bridge::EventSink& events_;
  const Timing timing_;

  mutable std::mutex mu_;  // guards the run, the initialised flags, the id maps and the handler
  bool running_ = false;
  Context::CancelFunc cancel_;
  std::vector<std::thread> loops_;  // this run's and earlier, stopped ones not yet joined
  bool backendInitialised_ = false;
  bool presenceInitialised_ = false;
  bool requestsInitialised_ = false;
  bool conversationsInitialised_ = false;
  std::unordered_set<std::string> seenNotificationIDs_;
  std::unordered_map<std::string, FriendPresenceState> friendPresence_;
  std::unordered_set<std::string> incomingRequestIDs_;
  std::unordered_map<std::string, std::string> conversationLastMessage_;
  IncomingMessageHandler incomingMessageHandler_;

  std::mutex wakeMu_;  // guards wakePending_, the one pending wake-up
  std::condition_variable wakeUp_;
  bool wakePending_ = false;

  const std::shared_ptr<ToastTasks> toasts_ = std::make_shared<ToastTasks>();
};

}  // namespace tavonix::services
