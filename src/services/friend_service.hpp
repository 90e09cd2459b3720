#pragma once

#include <string>

#include "api/customer_client.hpp"
#include "core/error.hpp"
#include "core/json/record.hpp"
#include "models/social.hpp"
#include "services/friend_request_notices.hpp"
#include "services/preamble.hpp"

namespace tavonix::services {

// The bound service behind the friends list, the user search and the friend
// requests. It keeps nothing between calls. Text arguments are trimmed
// before they are checked and used; a failed local check asks for no token.
class FriendService {
 public:
  // notices may be null; it must outlive the service otherwise.
  FriendService(TokenSource tokenForAPI, api::CustomerClient customer, FriendRequestNotices* notices);

  Result<json::List<models::FriendSummary>> List() const;
  // At least two code points after trimming (SEARCH_QUERY_TOO_SHORT).
  Result<json::List<models::UserSearchResult>> Search(const std::string& query) const;
  // "incoming" or "outgoing" in any letter case (FRIEND_REQUEST_DIRECTION_INVALID).
  Result<json::List<models::FriendRequest>> Requests(const std::string& direction) const;
  Result<models::FriendRequestCounts> RequestCounts() const;

  // The display name only words the confirmation. On success the
  // confirmation is shown and the notification loop woken.
  Status SendRequest(const std::string& userID, const std::string& displayName) const;
  // Both wake the notification loop on success.
  Status AcceptRequest(const std::string& friendshipID) const;
  Status DeleteRequest(const std::string& friendshipID) const;
  // Neither wakes the loop: the next cycle or snapshot shows the change.
  Status Remove(const std::string& friendshipID) const;
  Status Block(const std::string& userID) const;

 private:
  TokenSource tokenForAPI_;
  api::CustomerClient customer_;
  FriendRequestNotices* notices_;
};

}  // namespace tavonix::services
