/*
 * Lets tests run the notification service cycle by cycle against scripted API answers and check
 * the toasts it shows. The builders fill model objects, tests put them into NotificationPlatform
 * under its mutex, and answer() turns them into JSON on the fake server's side. The harness tells
 * how far the service has come by counting recorded GETs: a conversations request marks a cycle as
 * fetched, a further inbox request marks the next one as begun. Hence start() comes first, then
 * change() and cycle() in turns, and finish() last.
 */
#include "support/notification_fakes.hpp"

#include "core/json/record.hpp"
#include "support/eventually.hpp"
#include "support/session_fakes.hpp"

namespace tavonix::services {

// Both functions stand in Toast's own namespace so that argument-dependent lookup finds them from
// inside GoogleTest and the standard containers.
bool operator==(const Toast& a, const Toast& b) {
  return a.title == b.title && a.body == b.body;
}

void PrintTo(const Toast& toast, std::ostream* out) {
  *out << "{\"" << toast.title << "\", \"" << toast.body << "\"}";
}

}  // namespace tavonix::services

namespace tavonix::testing {

Status RecordingNotifier::Show(std::string_view title, std::string_view body) {
  const std::lock_guard lock(mu_);
  // Recorded before the failure check, so shown() also lists toasts whose Show() returned an
  // error.
  shown_.push_back({std::string(title), std::string(body)});
  if (failing_) return fail("desktop notification: no notification service");
  return {};
}

std::vector<services::Toast> RecordingNotifier::shown() const {
  const std::lock_guard lock(mu_);
  return shown_;
}

void RecordingNotifier::setFailing(bool failing) {
  const std::lock_guard lock(mu_);
  failing_ = failing;
}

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
                              std::optional<std::string> username) {
  // The aggregate takes the username before the display name, the reverse of the parameters.
  return {std::move(id), std::move(username), std::move(displayName), std::nullopt};
}

models::FriendRequest incomingRequest(std::string friendshipID, models::UserSearchResult from) {
  return {std::move(friendshipID), std::move(from), "pending", "incoming",
          "2026-05-01T10:00:00Z",  std::nullopt};
}

models::ConversationSummary conversation(std::string id, models::UserSearchResult other, std::int64_t unread,
                                         std::optional<std::pair<std::string, std::string>> last,
                                         std::string content) {
  models::ConversationSummary summary;
  summary.ID = id;
  summary.Other = std::move(other);
  summary.UnreadCount = unread;
  if (last)
    summary.LastMessage = models::DirectMessage{last->first, id, last->second, std::move(content), "t"};
  return summary;
}

models::FriendSummary friendWith(std::string id, std::optional<std::string> status,
                                 std::optional<std::string> gameName, std::optional<std::string> gameID) {
  models::FriendSummary summary;
  summary.FriendshipID = "f-" + id;
  summary.UserID = id;
  summary.DisplayName = "Mia";
  summary.Status = "accepted";
  if (status) {
    models::Presence presence;
    presence.UserID = id;
    presence.Status = *status;
    // A name or an ID alone is enough for an activity. Without a status there is no presence, and
    // both are ignored.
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

std::string inboxJSON(const std::vector<models::NotificationItem>& items) {
  std::int64_t unread = 0;
  for (const auto& item : items) unread += item.Read ? 0 : 1;
  return json::encode(models::NotificationInbox{items, static_cast<std::int64_t>(items.size()), unread});
}

void NotificationPlatform::answer(const RecordedRequest& request, httplib::Response& response) {
  std::function<void()> hook;
  {
    const std::lock_guard lock(mu);
    // Copied under the lock but called after its release, so the hook may itself lock mu, for
    // example through NotificationHarness::change(). What it changes already shows in the answer
    // built below.
    hook = beforeInbox;
  }
  if (request.method == "GET" && request.path == inboxPath && hook) hook();
  const std::lock_guard lock(mu);
  std::string body;
  if (request.method == "GET" && request.path == inboxPath) {
    body = inboxJSON(inbox);
  } else if (request.method == "GET" && request.path == requestsPath) {
    // The recorded query lacks its "?", which is put back for queryParameter(). Any direction but
    // "incoming" gets an empty list with outgoingCount as its count.
    const bool isIncoming = queryParameter("?" + request.query, "direction") == "incoming";
    models::FriendRequestPage page;
    page.Requests = isIncoming ? incoming : std::vector<models::FriendRequest>{};
    page.Count = isIncoming ? static_cast<std::int64_t>(incoming.size()) : outgoingCount;
    page.Direction = isIncoming ? "incoming" : "outgoing";
    body = json::encode(page);
  } else if (request.method == "GET" && request.path == conversationsPath) {
    body = json::encode(
        models::ConversationPage{conversations, static_cast<std::int64_t>(conversations.size())});
  } else if (request.path.find("missing") != std::string::npos) {
    // Tested before the "/read" branch, so a POST to a "/read" path containing "missing" yields
    // 404 instead of an item.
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

NotificationHarness::NotificationHarness(services::NotificationService::Timing timing)
    : server([this](const RecordedRequest& request, httplib::Response& response) {
        platform.answer(request, response);
      }),
      settings(dir.path() / "settings.json") {
  // Needs server.url(), so the server must exist first. The token callback reaches members through
  // this; service is declared after them and so is destroyed before them.
  service.emplace(
      [this]() -> Result<std::string> {
        ++tokenCalls;
        if (!signedIn) return fail("AUTH_REQUIRED");
        return std::string("tok");
      },
      settings, api::CustomerClient(server.url()), notifier, events, timing);
}

void NotificationHarness::change(const std::function<void(NotificationPlatform&)>& edit) {
  // The edit runs with the lock held and must not call change() again, as the mutex is not
  // recursive.
  const std::lock_guard lock(platform.mu);
  edit(platform);
}

void NotificationHarness::setSwitches(const std::function<void(models::ClientSettings&)>& edit) {
  auto current = settings.Load();
  ASSERT_TRUE(current);
  edit(*current);
  ASSERT_TRUE(settings.Save(*current));
}

int NotificationHarness::gets(std::string_view path) const {
  int count = 0;
  // Paths must match exactly, so an unread-count request does not count as an inbox fetch.
  for (const auto& request : server.requests()) count += request.method == "GET" && request.path == path;
  return count;
}

void NotificationHarness::start() {
  ASSERT_TRUE(service->Start());
  awaitCycle();
}

void NotificationHarness::cycle() {
  service->Wake();
  awaitCycle();
}

void NotificationHarness::finish() {
  service->Wake();
  // If the last cycle left inboxFetches_ at 1, this waits for the second inbox GET. The service is
  // gone afterwards, so neither start() nor cycle() may follow.
  ASSERT_TRUE(eventually([&] { return gets(inboxPath) > inboxFetches_; }));
  service.reset();
}

void NotificationHarness::awaitCycle() {
  // Each call expects one more conversations GET in total: the third call waits until three were
  // recorded. A cycle that fetches no conversations would put this count ahead of the server's,
  // which restartCount() corrects.
  ++cycles_;
  ASSERT_TRUE(eventually([&] { return gets(conversationsPath) >= cycles_; }));
  inboxFetches_ = gets(inboxPath);
}

}  // namespace tavonix::testing
