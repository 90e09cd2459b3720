/*
 * Handles the friend list, user search, friend requests, removal and blocking as calls to the
 * customer client. Ids and search text are trimmed and checked first, then tokenAndContext
 * supplies the token and the deadline, and an error from any step is returned to the caller.
 * Sending, accepting and deleting a request also tell the notices object, after the platform has
 * confirmed the change.
 */
#include "services/friend_service.hpp"

#include <chrono>
#include <string_view>
#include <utility>

#include "core/text.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

constexpr auto listLimit = 20s;
constexpr auto callLimit = 15s;

constexpr std::int64_t friendLimit = 200;
constexpr std::int64_t searchLimit = 30;
constexpr std::int64_t requestLimit = 200;

}  // namespace

// notices may be null, which turns the notifications off; otherwise the object is used through
// this pointer and must stay alive while calls can still run.
FriendService::FriendService(TokenSource tokenForAPI, api::CustomerClient customer,
                             FriendRequestNotices* notices)
    : tokenForAPI_(std::move(tokenForAPI)), customer_(std::move(customer)), notices_(notices) {}

Result<json::List<models::FriendSummary>> FriendService::List() const {
  auto scope = tokenAndContext(tokenForAPI_, listLimit);
  if (!scope) return fail(scope.error());
  return customer_.Friends(scope->ctx, scope->token, friendLimit);
}

Result<json::List<models::UserSearchResult>> FriendService::Search(const std::string& query) const {
  const std::string_view trimmed = trimSpace(query);
  // Counts code points, not bytes: "é" as one code point takes two bytes in UTF-8 and is still too
  // short, while "ab" passes.
  if (codePointCount(trimmed) < 2) return fail("SEARCH_QUERY_TOO_SHORT");
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  return customer_.SearchUsers(scope->ctx, scope->token, trimmed, searchLimit);
}

Result<json::List<models::FriendRequest>> FriendService::Requests(const std::string& direction) const {
  // Trimmed and lowered before the comparison, so " Incoming " is accepted and sent as "incoming".
  const std::string normalized = asciiLower(trimSpace(direction));
  if (normalized != "incoming" && normalized != "outgoing") return fail("FRIEND_REQUEST_DIRECTION_INVALID");
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  auto page = customer_.FriendRequests(scope->ctx, scope->token, normalized, requestLimit);
  if (!page) return fail(page.error());
  return std::move(page->Requests);
}

Result<models::FriendRequestCounts> FriendService::RequestCounts() const {
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  return customer_.FriendRequestCounts(scope->ctx, scope->token);
}

Status FriendService::SendRequest(const std::string& userID, const std::string& displayName) const {
  const std::string_view user = trimSpace(userID);
  if (user.empty()) return fail("USER_ID_REQUIRED");
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  if (auto sent = customer_.SendFriendRequest(scope->ctx, scope->token, user); !sent)
    return fail(sent.error());
  // Reached only after a successful send, so a refused request shows no confirmation. displayName
  // serves that message alone and is not part of the request.
  if (notices_ != nullptr) {
    notices_->NotifyFriendRequestSent(displayName);
    notices_->Wake();
  }
  return {};
}

Status FriendService::AcceptRequest(const std::string& friendshipID) const {
  const std::string_view friendship = trimSpace(friendshipID);
  if (friendship.empty()) return fail("FRIENDSHIP_ID_REQUIRED");
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  if (auto done = customer_.AcceptFriendRequest(scope->ctx, scope->token, friendship); !done) return done;
  // Waking after the accept has succeeded lets the new look see the changed requests; before it,
  // the old state could still be read.
  if (notices_ != nullptr) notices_->Wake();
  return {};
}

Status FriendService::DeleteRequest(const std::string& friendshipID) const {
  const std::string_view friendship = trimSpace(friendshipID);
  if (friendship.empty()) return fail("FRIENDSHIP_ID_REQUIRED");
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  if (auto done = customer_.DeleteFriendRequest(scope->ctx, scope->token, friendship); !done) return done;
  if (notices_ != nullptr) notices_->Wake();
  return {};
}

// Takes the id of the friendship, not of the user, and does not wake the notices, in contrast to
// the request methods above.
Status FriendService::Remove(const std::string& friendshipID) const {
  const std::string_view friendship = trimSpace(friendshipID);
  if (friendship.empty()) return fail("FRIENDSHIP_ID_REQUIRED");
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  return customer_.RemoveFriend(scope->ctx, scope->token, friendship);
}

// Takes a user id like SendRequest, where the accept, delete and remove calls take a friendship
// id.
Status FriendService::Block(const std::string& userID) const {
  const std::string_view user = trimSpace(userID);
  if (user.empty()) return fail("USER_ID_REQUIRED");
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  return customer_.BlockUser(scope->ctx, scope->token, user);
}

}  // namespace tavonix::services
