/*
 * Holds the life cycle of the notification loop, the inbox calls for the front end and the
 * hand-over of toasts to the notifier. Start launches a thread that makes one silent round of
 * syncs and then waits for a tick, a wake-up or its cancellation. Stop cancels that run and clears
 * what was seen, while joining the thread is left to the next Start or the destructor. mu_ guards
 * the run and the seen state, wakeMu_ the pending wake-up, and the two are not held together here.
 */
#include "services/notification_service.hpp"

#include <utility>

#include "core/text.hpp"
#include "tavonix/build_config.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

constexpr auto inboxLimit = 15s;
constexpr std::size_t toastBodyLimit = 240;
constexpr std::size_t toastBodyCut = 237;

// Where the n-th code point of UTF-8 text begins (text.size() when it has fewer).
std::size_t codePointOffset(std::string_view text, std::size_t n) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a code point and are not counted. For "aäb" and n = 2,
    // "a" starts at 0 and "ä" at 1, byte 2 is skipped, and the result is 3.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (n-- == 0) return i;
  }
  return text.size();
}

}  // namespace

std::optional<Toast> prepareToast(std::string_view title, std::string_view body) {
  title = trimSpace(title);
  body = trimSpace(body);
  if (body.empty()) return std::nullopt;
  Toast toast{std::string(title.empty() ? build::appName : title), std::string(body)};
  // A body of exactly 240 code points gives an offset equal to its size and stays whole. One of
  // 241 is cut to 237 plus the ellipsis, and the cut falls on a code point boundary, so the UTF-8
  // stays valid.
  if (codePointOffset(body, toastBodyLimit) < body.size()) {
    toast.body = std::string(body.substr(0, codePointOffset(body, toastBodyCut))) + "…";
  }
  return toast;
}

std::string displayNameOr(const std::optional<std::string>& displayName,
                          const std::optional<std::string>& username, std::string_view fallback) {
  for (const auto* name : {&displayName, &username}) {
    if (*name && !trimSpace(**name).empty()) return std::string(trimSpace(**name));
  }
  return std::string(fallback);
}

NotificationService::NotificationService(TokenSource tokenForAPI, const SettingsService& settings,
                                         api::CustomerClient client, platform::DesktopNotifier& notifier,
                                         bridge::EventSink& events, Timing timing)
    : tokenForAPI_(std::move(tokenForAPI)),
      settings_(settings),
      client_(std::move(client)),
      notifier_(notifier),
      events_(events),
      timing_(timing) {}

NotificationService::~NotificationService() {
  // Stop comes first, since joining a loop that was not cancelled would never end.
  Stop();
  std::vector<std::thread> loops;
  {
    const std::lock_guard lock(mu_);
    // The threads are taken out under the lock but joined without it, because a loop finishing its
    // cycle may still need mu_.
    loops.swap(loops_);
  }
  for (std::thread& loop : loops) loop.join();
  std::unique_lock lock(toasts_->mu);
  // Toast threads are detached and use the notifier by reference, so they must finish before the
  // owner may destroy it.
  toasts_->idle.wait(lock, [&] { return toasts_->active == 0; });
}

Result<models::NotificationInbox> NotificationService::List(std::int64_t limit, bool unreadOnly) {
  auto scope = tokenAndContext(tokenForAPI_, inboxLimit);
  if (!scope) return fail(scope.error());
  return client_.Notifications(scope->ctx, scope->token, limit, unreadOnly);
}

Status NotificationService::MarkRead(const std::string& notificationID) {
  if (trimSpace(notificationID).empty()) return {};
  auto scope = tokenAndContext(tokenForAPI_, inboxLimit);
  if (!scope) return fail(scope.error());
  if (auto read = client_.MarkNotificationRead(scope->ctx, scope->token, notificationID); !read) {
    return fail(read.error());
  }
  // The change has already succeeded, so a failure of this second look does not alter the returned
  // status.
  refreshInbox();
  return {};
}

Status NotificationService::MarkAllRead() {
  auto scope = tokenAndContext(tokenForAPI_, inboxLimit);
  if (!scope) return fail(scope.error());
  if (auto status = client_.MarkAllNotificationsRead(scope->ctx, scope->token); !status) return status;
  refreshInbox();
  return {};
}

Status NotificationService::Delete(const std::string& notificationID) {
  if (trimSpace(notificationID).empty()) return {};
  auto scope = tokenAndContext(tokenForAPI_, inboxLimit);
  if (!scope) return fail(scope.error());
  if (auto status = client_.DeleteNotification(scope->ctx, scope->token, notificationID); !status) {
    return status;
  }
  refreshInbox();
  return {};
}

Result<std::int64_t> NotificationService::UnreadCount() {
  auto scope = tokenAndContext(tokenForAPI_, inboxLimit);
  if (!scope) return fail(scope.error());
  return client_.NotificationUnreadCount(scope->ctx, scope->token);
}

void NotificationService::refreshInbox() {
  // Ids first met here are recorded as seen without a toast, so the loop does not announce them
  // later either.
  syncInbox(Context::background().withTimeout(inboxLimit), false);
}

Status NotificationService::Start() {
  // The token itself is dropped; this only makes Start fail early. Each sync asks for its own.
  if (auto token = tokenForAPI_(); !token) return fail(token.error());
  std::vector<std::thread> stopped;
  {
    const std::lock_guard lock(mu_);
    if (running_) return {};
    auto [run, cancel] = Context::background().withCancel();
    running_ = true;
    cancel_ = std::move(cancel);
    // Old threads are moved out before the new one is added. Otherwise the join below would also
    // wait for the run just started.
    stopped.swap(loops_);
    loops_.emplace_back([this, ctx = std::move(run)] { runLoop(ctx); });
  }
  // Earlier runs were cancelled when they stopped; they end promptly.
  for (std::thread& loop : stopped) loop.join();
  return {};
}

void NotificationService::Stop() {
  Context::CancelFunc cancel;
  {
    const std::lock_guard lock(mu_);
    // Taking the function out leaves null behind, so a second Stop finds nothing to cancel and
    // returns early.
    cancel = std::exchange(cancel_, nullptr);
    running_ = false;
    backendInitialised_ = false;
    presenceInitialised_ = false;
    requestsInitialised_ = false;
    conversationsInitialised_ = false;
    seenNotificationIDs_ = {};
    friendPresence_ = {};
    incomingRequestIDs_ = {};
    conversationLastMessage_ = {};
  }
  if (!cancel) return;
  cancel();
  // The loop waits for the wake-up signal; let it see the cancellation.
  const std::lock_guard lock(wakeMu_);
  // Notifying under wakeMu_ closes a gap: the loop could have checked run.done() just before the
  // cancellation and not yet be asleep, and would then miss the signal and sleep on until the next
  // tick.
  wakeUp_.notify_all();
}

Status NotificationService::ServiceShutdown() {
  Stop();
  return {};
}

void NotificationService::Wake() {
  const std::lock_guard lock(wakeMu_);
  // The flag outlasts the signal, so a wake-up sent during a running cycle is found at the next
  // wait.
  wakePending_ = true;
  wakeUp_.notify_all();
}

void NotificationService::SetIncomingMessageHandler(IncomingMessageHandler handler) {
  const std::lock_guard lock(mu_);
  incomingMessageHandler_ = std::move(handler);
}

void NotificationService::runLoop(const Context& run) {
  syncAll(run, false);
  auto nextTick = Context::Clock::now() + timing_.tick;
  for (;;) {
    bool woken = false;
    {
      std::unique_lock lock(wakeMu_);
      // The deadline is a fixed point in time, so wake-ups do not postpone the tick. With a 10
      // second tick, a cycle that starts at 10 and ends at 34 finds the deadline of 20 passed,
      // runs once at once, and moves the next deadline to 40.
      wakeUp_.wait_until(lock, nextTick, [&] { return wakePending_ || run.done(); });
      if (run.done()) return;
      woken = std::exchange(wakePending_, false);
    }
    // Ticks missed during a long cycle are one, as with a ticker.
    if (!woken) {
      while (nextTick <= Context::Clock::now()) nextTick += timing_.tick;
    }
    syncAll(run, true);
  }
}

void NotificationService::syncAll(const Context& run, bool toastsAllowed) {
  syncInbox(run, toastsAllowed);
  syncFriendRequests(run, toastsAllowed);
  syncConversations(run, toastsAllowed);
}

models::ClientSettings NotificationService::loadSettings() const {
  auto settings = settings_.Load();
  return settings ? *settings : models::ClientSettings::defaults();
}

void NotificationService::sendDesktop(std::string_view title, std::string_view body) {
  auto toast = prepareToast(title, body);
  if (!toast) return;
  {
    const std::lock_guard lock(toasts_->mu);
    // Counted before the thread exists, so a destructor that starts waiting right afterwards
    // already sees this toast.
    ++toasts_->active;
  }
  // The task captures the shared counter and the notifier but not this, because the service may be
  // gone once the count reaches zero.
  std::thread([tasks = toasts_, &notifier = notifier_, toast = std::move(*toast)] {
    (void)notifier.Show(toast.title, toast.body);
    const std::lock_guard lock(tasks->mu);
    if (--tasks->active == 0) tasks->idle.notify_all();
  }).detach();
}

}  // namespace tavonix::services
