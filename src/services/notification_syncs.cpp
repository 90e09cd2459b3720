// The loop's looks at the inbox, the incoming friend requests and the
// conversations. Each gives up its cycle silently on any failure and decides
// under the lock against the state it finds there, so concurrent syncs of one
// kind never announce the same thing twice.

#include <string>
#include <utility>
#include <vector>

#include "core/json/record.hpp"
#include "models/messages.hpp"
#include "models/social.hpp"
#include "services/notification_service.hpp"

namespace tavonix::services {
namespace {

constexpr std::int64_t inboxPageSize = 100;
constexpr std::int64_t incomingRequestPageSize = 200;
constexpr std::int64_t conversationPageSize = 200;
// More new requests than this are announced in one notification.
constexpr std::size_t requestToastsEach = 3;

}  // namespace

// Records the ids of the fetched page as seen and picks the unread new ones for toasts. The
// request comes before the lock, so a slow answer does not hold up Stop or a snapshot.
void NotificationService::syncInbox(const Context& ctx, bool toastsAllowed) {
  auto token = tokenForAPI_();
  if (!token) return;
  // Read items are requested too, so their ids are also recorded.
  auto inbox = client_.Notifications(ctx, *token, inboxPageSize, false);
  if (!inbox) return;
  const models::ClientSettings settings = loadSettings();

  std::vector<Toast> queued;
  {
    const std::lock_guard lock(mu_);
    for (const models::NotificationItem& item : itemsOf(inbox->Notifications)) {
      const bool announce = backendInitialised_ && toastsAllowed && !item.Read;
      // The insert must stand first: it records the id even when nothing may be announced. With
      // the operands swapped, items from the silent first look would be announced on the second.
      if (seenNotificationIDs_.insert(item.ID).second && announce) queued.push_back({item.Title, item.Body});
    }
    backendInitialised_ = true;
  }

  // Sent after each successful fetch, even when nothing is new and whatever the notification
  // settings say.
  events_.Emit("tavonix:notifications:changed", json::toValue(*inbox));
  if (!settings.DesktopNotifications || !settings.NotifyBackend) return;
  for (const Toast& toast : queued) sendDesktop(toast.title, toast.body);
}

// Compares the incoming requests with the ids of the previous look. Both directions must be
// fetched before anything changes, so a failure of either leaves the known ids and the displayed
// counts as they were.
void NotificationService::syncFriendRequests(const Context& ctx, bool toastsAllowed) {
  auto token = tokenForAPI_();
  if (!token) return;
  auto incoming = client_.FriendRequests(ctx, *token, "incoming", incomingRequestPageSize);
  if (!incoming) return;
  // Only the Count of this answer is used, so a page of one entry is enough.
  auto outgoing = client_.FriendRequests(ctx, *token, "outgoing", 1);
  if (!outgoing) return;
  const models::ClientSettings settings = loadSettings();

  bool wasInitialised = false;
  // The pointers refer to elements of `incoming`, which must stay alive and unchanged until the
  // toasts are sent.
  std::vector<const models::FriendRequest*> fresh;
  {
    const std::lock_guard lock(mu_);
    wasInitialised = requestsInitialised_;
    std::unordered_set<std::string> ids;
    for (const models::FriendRequest& request : itemsOf(incoming->Requests)) {
      ids.insert(request.FriendshipID);
      if (wasInitialised && !incomingRequestIDs_.contains(request.FriendshipID)) fresh.push_back(&request);
    }
    // The set is replaced, not extended, so a request that disappears and comes back under the
    // same id is announced again.
    incomingRequestIDs_ = std::move(ids);
    requestsInitialised_ = true;
  }

  events_.Emit("tavonix:friends:request-counts",
               json::toValue(models::FriendRequestCounts{incoming->Count, outgoing->Count}));
  // The counts went out above even on a silent look; from here on it is about toasts alone.
  if (!wasInitialised || !toastsAllowed || !settings.DesktopNotifications || !settings.NotifyFriendRequests) {
    return;
  }
  // Three new requests give three toasts by name, four give a single one with the number.
  if (fresh.size() > requestToastsEach) {
    sendDesktop("Neue Freundschaftsanfragen",
                "Du hast " + std::to_string(fresh.size()) + " neue Freundschaftsanfragen.");
    return;
  }
  for (const models::FriendRequest* request : fresh) {
    sendDesktop("Neue Freundschaftsanfrage",
                displayNameOr(request->User.DisplayName, request->User.Username, "Ein Halvenkor-Nutzer") +
                    " möchte dich als Freund hinzufügen.");
  }
}

// Finds news by comparing the last message id of each conversation with the one from the previous
// look. Several messages arriving in one conversation between two looks therefore give one notice,
// for the latest.
void NotificationService::syncConversations(const Context& ctx, bool toastsAllowed) {
  auto token = tokenForAPI_();
  if (!token) return;
  auto page = client_.Conversations(ctx, *token, conversationPageSize);
  if (!page) return;
  const models::ClientSettings settings = loadSettings();

  std::vector<models::IncomingMessageNotice> notices;
  IncomingMessageHandler handler;
  {
    const std::lock_guard lock(mu_);
    const bool wasInitialised = conversationsInitialised_;
    std::unordered_map<std::string, std::string> lastMessages;
    for (const models::ConversationSummary& conversation : itemsOf(page->Conversations)) {
      const std::optional<models::DirectMessage>& last = conversation.LastMessage;
      // Stored before the checks below, so skipped conversations are remembered too. One without
      // messages is kept with an empty id, from which its first message will differ.
      lastMessages[conversation.ID] = last ? last->ID : std::string();
      if (!wasInitialised || !last || conversation.UnreadCount <= 0 || last->ID.empty()) continue;
      const auto known = conversationLastMessage_.find(conversation.ID);
      // A conversation unknown until now counts as changed, so the first message from a new
      // contact is announced.
      const bool changed = known == conversationLastMessage_.end() || known->second != last->ID;
      // The user's own messages are never news.
      if (changed && last->SenderID == conversation.Other.UserID) {
        notices.push_back({conversation.ID, conversation.Other, *last});
      }
    }
    conversationLastMessage_ = std::move(lastMessages);
    conversationsInitialised_ = true;
    // Copied under the lock so that it can be called without it; a handler that calls back into
    // the service would otherwise deadlock on mu_.
    handler = incomingMessageHandler_;
  }

  if (!toastsAllowed) return;
  for (const models::IncomingMessageNotice& notice : notices) {
    events_.Emit("tavonix:message:incoming", json::toValue(notice));
    // The event and the handler do not depend on the desktop settings, which decide about the
    // toast alone.
    if (handler) handler();
    if (settings.DesktopNotifications && settings.NotifyDirectMessages) {
      sendDesktop(displayNameOr(notice.Other.DisplayName, notice.Other.Username, "Ein Halvenkor-Nutzer") +
                      " hat dir geschrieben",
                  notice.Message.Content);
    }
  }
}

}  // namespace tavonix::services
