/*
 * Checks the notification calls of CustomerClient: listing, counting, marking as read and
 * deleting. The rows of one table pair a call with the expected request, a canned answer and the
 * expected JSON, and a single test hands them to testing::runEndpointCase.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/endpoint_case.hpp"

namespace tavonix::api {
namespace {

using testing::asJSON;
using testing::EndpointCase;

// Leaves out expires_at on purpose of the pair with itemResult, which shows how the gap is filled.
constexpr const char* itemAnswer =
    R"({"id":"n1","type":"server","title":"Server läuft","body":"Bereit","read":true,)"
    R"("read_at":"2026-05-01T10:05:00Z","created_at":"2026-05-01T10:00:00Z"})";
// Same notification after decoding: the absent expires_at is printed as null, and the other fields
// are unchanged.
constexpr const char* itemResult =
    R"({"id":"n1","type":"server","title":"Server läuft","body":"Bereit","read":true,)"
    R"("read_at":"2026-05-01T10:05:00Z","expires_at":null,"created_at":"2026-05-01T10:00:00Z"})";

// Returns a call with its own copies of both arguments, so the three listing rows differ only in
// limit and filter.
auto notifications(std::int64_t limit, bool unreadOnly) {
  return [limit, unreadOnly](const CustomerClient& c, const Context& ctx) {
    return asJSON(c.Notifications(ctx, "tok", limit, unreadOnly));
  };
}

// The limit is held to 1 to 200: 50 passes, 999 becomes 200 and 0 becomes 1. The unread_only
// parameter is sent for false as well as true. A missing notifications member comes back as null
// but an empty array stays [], so callers must accept both, while missing counts become 0. The
// semicolon in "n1;x" has to be sent as %3B. Marking one notification returns the updated item
// without its envelope, whereas marking all and deleting get an empty 204 answer, which must count
// as success.
const EndpointCase notificationsCases[] = {
    {.name = "Notifications unread only",
     .call = notifications(50, true),
     .method = "GET",
     .target = "/api/v1/notifications?limit=50&unread_only=true",
     .answer = R"({"notifications":[)" + std::string(itemAnswer) + R"(],"count":1,"unread_count":3})",
     .result = R"({"notifications":[)" + std::string(itemResult) + R"(],"count":1,"unread_count":3})",
     .errorPrefix = "notifications request"},
    {.name = "Notifications all, clamped to 200",
     .call = notifications(999, false),
     .method = "GET",
     .target = "/api/v1/notifications?limit=200&unread_only=false",
     .answer = R"({"count":0,"unread_count":0})",
     .result = R"({"notifications":null,"count":0,"unread_count":0})",
     .errorPrefix = "notifications request"},
    {.name = "Notifications clamps 0 to 1",
     .call = notifications(0, false),
     .method = "GET",
     .target = "/api/v1/notifications?limit=1&unread_only=false",
     .answer = R"({"notifications":[]})",
     .result = R"({"notifications":[],"count":0,"unread_count":0})",
     .errorPrefix = "notifications request"},
    {.name = "NotificationUnreadCount",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.NotificationUnreadCount(ctx, "tok")); },
     .method = "GET",
     .target = "/api/v1/notifications/unread-count",
     .answer = R"({"unread_count":4})",
     .result = "4",
     .errorPrefix = "notification unread count request"},
    {.name = "MarkNotificationRead escapes the id",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.MarkNotificationRead(ctx, "tok", "n1;x")); },
     .method = "POST",
     .target = "/api/v1/notifications/n1%3Bx/read",
     .answer = R"({"notification":)" + std::string(itemAnswer) + "}",
     .result = itemResult,
     .errorPrefix = "mark notification read"},
    {.name = "MarkAllNotificationsRead",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.MarkAllNotificationsRead(ctx, "tok")); },
     .method = "POST",
     .target = "/api/v1/notifications/read-all",
     .answer = "",
     .status = 204,
     .result = "null",
     .errorPrefix = "mark all notifications read"},
    {.name = "DeleteNotification",
     .call = [](const CustomerClient& c,
                const Context& ctx) { return asJSON(c.DeleteNotification(ctx, "tok", "n1")); },
     .method = "DELETE",
     .target = "/api/v1/notifications/n1",
     .answer = "",
     .status = 204,
     .result = "null",
     .errorPrefix = "delete notification"},
};

// The rows are independent, so their order in the table carries no meaning.
TEST(NotificationsEndpointsTest, Table) {
  for (const EndpointCase& row : notificationsCases) testing::runEndpointCase(row);
}

}  // namespace
}  // namespace tavonix::api
