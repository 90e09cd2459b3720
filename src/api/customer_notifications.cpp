/*
 * Sends the customer's notification requests and turns the answers into model values. Each method
 * builds a URL, passes it with the caller's token to a shared JSON helper, and returns the decoded
 * result or the helper's error wrapped with a phrase naming the operation. The envelope structs
 * mirror JSON objects whose single member holds the payload. Their recordOf specialisations stand
 * ahead of the methods because a specialisation must be declared before the first use that would
 * instantiate it.
 */
#include <string>
#include <utility>

#include "api/customer_client.hpp"
#include "api/query_bounds.hpp"

namespace tavonix::api {
namespace {

struct UnreadCountEnvelope {
  std::int64_t UnreadCount = 0;
};

struct NotificationEnvelope {
  models::NotificationItem Notification;
};

}  // namespace
}  // namespace tavonix::api

namespace tavonix::json {

template <>
inline const auto recordOf<api::UnreadCountEnvelope> = record<api::UnreadCountEnvelope>(
    "unreadCountEnvelope", field("unread_count", &api::UnreadCountEnvelope::UnreadCount));

template <>
inline const auto recordOf<api::NotificationEnvelope> = record<api::NotificationEnvelope>(
    "notificationEnvelope", field("notification", &api::NotificationEnvelope::Notification));

}  // namespace tavonix::json

namespace tavonix::api {

Result<models::NotificationInbox> CustomerClient::Notifications(const Context& ctx, std::string_view token,
                                                                std::int64_t limit, bool unreadOnly) const {
  // The inbox is the whole answer, so it is decoded without an envelope. A limit of 0 goes out as
  // limit=1 and 1000 as limit=200.
  auto inbox = getJSON<models::NotificationInbox>(
      ctx,
      url("/api/v1/notifications",
          {{"limit", boundedParam(limit, 1, 200)}, {"unread_only", unreadOnly ? "true" : "false"}}),
      token);
  if (!inbox) return failWrapped("notifications request", inbox.error());
  return inbox;
}

Result<std::int64_t> CustomerClient::NotificationUnreadCount(const Context& ctx,
                                                             std::string_view token) const {
  auto answer = getJSON<UnreadCountEnvelope>(ctx, url("/api/v1/notifications/unread-count"), token);
  if (!answer) return failWrapped("notification unread count request", answer.error());
  return answer->UnreadCount;
}

Result<models::NotificationItem> CustomerClient::MarkNotificationRead(const Context& ctx,
                                                                      std::string_view token,
                                                                      std::string_view notificationID) const {
  // The id sits between fixed parts of the path, so it is escaped before being joined to them.
  auto answer = sendJSONDecode<NotificationEnvelope>(
      ctx, Method::Post, url("/api/v1/notifications/" + escapePathSegment(notificationID) + "/read"), token);
  if (!answer) return failWrapped("mark notification read", answer.error());
  // The envelope is local and about to be destroyed, so the item is moved out instead of copied.
  return std::move(answer->Notification);
}

Status CustomerClient::MarkAllNotificationsRead(const Context& ctx, std::string_view token) const {
  // No body is sent and nothing is decoded from the answer; success is just the absence of an
  // error.
  auto status = sendJSON(ctx, Method::Post, url("/api/v1/notifications/read-all"), token);
  if (!status) return failWrapped("mark all notifications read", status.error());
  return {};
}

Status CustomerClient::DeleteNotification(const Context& ctx, std::string_view token,
                                          std::string_view notificationID) const {
  auto status =
      sendJSON(ctx, Method::Delete, url("/api/v1/notifications/" + escapePathSegment(notificationID)), token);
  if (!status) return failWrapped("delete notification", status.error());
  return {};
}

}  // namespace tavonix::api
