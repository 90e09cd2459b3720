#pragma once

#include <string_view>

namespace tavonix::services {

// What the friends service tells the notification service after a change to
// the friend requests. An interface so the friends service is tested alone.
class FriendRequestNotices {
 public:
  virtual ~FriendRequestNotices() = default;
  // The confirmation after the user sent a request; shown when the settings allow it.
  virtual void NotifyFriendRequestSent(std::string_view displayName) = 0;
  // One more look at the requests soon, without blocking.
  virtual void Wake() = 0;
};

}  // namespace tavonix::services
