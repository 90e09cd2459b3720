/*
 * Models the notification inbox as a list of entries plus two counters, and maps both types to
 * snake_case JSON names. The entry table describes each element of the list held by the inbox
 * table, so the two are used together.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"

namespace tavonix::models {

// One entry of the platform inbox.
struct NotificationItem {
  std::string ID;
  std::string Type;
  std::string Title;
  std::string Body;
  // Read and ReadAt are separate members with no link between them here, so marking an entry as
  // read means setting both.
  bool Read = false;
  std::optional<std::string> ReadAt;
  // Nullopt means no expiry was given. The time is text, and nothing in this type compares it with
  // the clock or drops an old entry.
  std::optional<std::string> ExpiresAt;
  std::string CreatedAt;
};

struct NotificationInbox {
  json::List<NotificationItem> Notifications;
  std::int64_t Count = 0;
  // Not recounted from the Read flags: changing an entry's flag leaves this number stale until it
  // is set again.
  std::int64_t UnreadCount = 0;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::NotificationItem> = record<models::NotificationItem>(
    "NotificationItem", field("id", &models::NotificationItem::ID),
    field("type", &models::NotificationItem::Type), field("title", &models::NotificationItem::Title),
    field("body", &models::NotificationItem::Body), field("read", &models::NotificationItem::Read),
    field("read_at", &models::NotificationItem::ReadAt),
    field("expires_at", &models::NotificationItem::ExpiresAt),
    field("created_at", &models::NotificationItem::CreatedAt));

template <>
inline const auto recordOf<models::NotificationInbox> = record<models::NotificationInbox>(
    "NotificationInbox", field("notifications", &models::NotificationInbox::Notifications),
    field("count", &models::NotificationInbox::Count),
    field("unread_count", &models::NotificationInbox::UnreadCount));

}  // namespace tavonix::json
