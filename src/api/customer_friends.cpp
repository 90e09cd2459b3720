/*
 * Runs the friend list, user search, friend request, removal and block calls of CustomerClient.
 * Calls that return people pass their avatar addresses through normalisePublicURL first, while
 * calls that only change something give back a bare Status. FriendRequests hands its page to
 * checkRequests before returning it, and FriendRequestCounts is built on FriendRequests, so a page
 * that fails those checks fails the counts too. SendFriendRequest tests its single answer itself,
 * by the same rules for identity, status and direction.
 */
#include <string>
#include <utility>

#include "api/customer_client.hpp"
#include "api/query_bounds.hpp"

namespace tavonix::api {
namespace {

struct FriendsEnvelope {
  json::List<models::FriendSummary> Friends;
};

struct UsersEnvelope {
  json::List<models::UserSearchResult> Users;
};

// Wraps the single request answered to SendFriendRequest. A listing decodes straight into
// FriendRequestPage instead, because its direction and count sit beside the list.
struct FriendRequestEnvelope {
  models::FriendRequest Request;
};

}  // namespace
}  // namespace tavonix::api

namespace tavonix::json {

template <>
inline const auto recordOf<api::FriendsEnvelope> =
    record<api::FriendsEnvelope>("friendsEnvelope", field("friends", &api::FriendsEnvelope::Friends));

template <>
inline const auto recordOf<api::UsersEnvelope> =
    record<api::UsersEnvelope>("usersEnvelope", field("users", &api::UsersEnvelope::Users));

template <>
inline const auto recordOf<api::FriendRequestEnvelope> = record<api::FriendRequestEnvelope>(
    "friendRequestEnvelope", field("request", &api::FriendRequestEnvelope::Request));

}  // namespace tavonix::json

namespace tavonix::api {
namespace {

// Double-quoted with backslash escapes for ASCII: quotes, backslashes
// and control characters are escaped; other bytes stay as they are.
std::string quoted(std::string_view text) {
  constexpr std::string_view hex = "0123456789abcdef";
  // controls and letters run in parallel: the position found in one picks the letter in the other,
  // so they must keep the same order and length. A newline is found at position 3 and letters[3]
  // is n, so it comes out as a backslash and an n.
  constexpr std::string_view controls = "\a\b\t\n\v\f\r";
  constexpr std::string_view letters = "abtnvfr";
  std::string out = "\"";
  // The byte is unsigned so that values from 0x80 up reach the last branch unchanged. As a signed
  // char they would be negative, count as below 0x20 and be escaped as control characters.
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (const auto at = controls.find(static_cast<char>(c)); at != std::string_view::npos) {
      out += '\\';
      out += letters[at];
    } else if (c < 0x20 || c == 0x7F) {
      // Two hex digits, high half first: 0x1B picks hex[1] and hex[11] and comes out as \x1b. A
      // zero byte also lands here, since controls does not include its terminating zero, and comes
      // out as \x00.
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The whole page is rejected at the first request that is not a pending one
// of the asked direction with both identities.
Status checkRequests(std::string_view prefix, std::string_view direction,
                     const models::FriendRequestPage& page) {
  // A page may leave its direction out, and FriendRequests fills it in afterwards; only a stated
  // direction that differs is refused.
  if (!page.Direction.empty() && page.Direction != direction) {
    return fail(std::string(prefix) + ": response direction mismatch");
  }
  if (page.Count < 0) return fail(std::string(prefix) + ": invalid negative count");
  // A page without a list passes with nothing more to check. This test has to come before the
  // loop, which dereferences the list.
  if (!page.Requests) return {};
  for (const models::FriendRequest& request : *page.Requests) {
    // AcceptFriendRequest and DeleteFriendRequest address a request by its FriendshipID, so one
    // without it could not be acted on.
    if (request.FriendshipID.empty() || request.User.UserID.empty()) {
      return fail(std::string(prefix) + ": incomplete request identity");
    }
    // The status is text from the answer, so it is quoted to keep control characters out of the
    // message. An accepted entry in an incoming page gives: friend requests (incoming): unexpected
    // status "accepted".
    if (request.Status != "pending") {
      return fail(std::string(prefix) + ": unexpected status " + quoted(request.Status));
    }
    // Stricter than the page check above: an item that leaves its direction out also differs from
    // the asked one and is refused.
    if (request.Direction != direction) return fail(std::string(prefix) + ": item direction mismatch");
  }
  return {};
}

}  // namespace

Result<json::List<models::FriendSummary>> CustomerClient::Friends(const Context& ctx, std::string_view token,
                                                                  std::int64_t limit) const {
  auto answer =
      getJSON<FriendsEnvelope>(ctx, url("/api/v1/friends", {{"limit", boundedParam(limit, 1, 200)}}), token);
  if (!answer) return failWrapped("friends request", answer.error());
  // The list can be absent, so it is tested before it is dereferenced. An absent list is returned
  // as absent and is not turned into an empty one.
  if (answer->Friends) {
    for (models::FriendSummary& friendSummary : *answer->Friends) {
      friendSummary.AvatarURL = normalisePublicURL(friendSummary.AvatarURL);
    }
  }
  return std::move(answer->Friends);
}

Result<json::List<models::UserSearchResult>> CustomerClient::SearchUsers(const Context& ctx,
                                                                         std::string_view token,
                                                                         std::string_view query,
                                                                         std::int64_t limit) const {
  // The range here is 1 to 50, narrower than the 1 to 200 of the friend and request lists.
  auto answer = getJSON<UsersEnvelope>(
      ctx, url("/api/v1/users/search", {{"limit", boundedParam(limit, 1, 50)}, {"q", std::string(query)}}),
      token);
  if (!answer) return failWrapped("user search request", answer.error());
  if (answer->Users) {
    for (models::UserSearchResult& user : *answer->Users) user.AvatarURL = normalisePublicURL(user.AvatarURL);
  }
  return std::move(answer->Users);
}

Result<models::FriendRequestPage> CustomerClient::FriendRequests(const Context& ctx, std::string_view token,
                                                                 std::string_view direction,
                                                                 std::int64_t limit) const {
  // Refused before a request is sent. The rest of the method relies on one of these two words, as
  // it goes into the query, the error prefix and the checks.
  if (direction != "incoming" && direction != "outgoing") {
    return fail("friend requests: invalid direction " + quoted(direction));
  }
  const std::string prefix = "friend requests (" + std::string(direction) + ")";
  auto page = getJSON<models::FriendRequestPage>(
      ctx,
      url("/api/v1/friends/requests",
          {{"direction", std::string(direction)}, {"limit", boundedParam(limit, 1, 200)}}),
      token);
  if (!page) return failWrapped(prefix, page.error());
  if (page->Requests) {
    for (models::FriendRequest& request : *page->Requests) {
      request.User.AvatarURL = normalisePublicURL(request.User.AvatarURL);
    }
  }
  // checkRequests has already put the prefix into its message, so the error is passed on without
  // wrapping it again.
  if (auto status = checkRequests(prefix, direction, *page); !status) return fail(status.error());
  // After the checks the page direction is either empty or equal to the asked one, so this only
  // fills the gap and callers can rely on it being set.
  page->Direction = direction;
  return page;
}

Result<models::FriendRequestCounts> CustomerClient::FriendRequestCounts(const Context& ctx,
                                                                        std::string_view token) const {
  // Asks for a single entry each way, because the number comes from Count and not from the length
  // of the list. The two requests run one after the other, so the counts are taken at slightly
  // different moments, and a failure of either gives no counts at all. The errors already name
  // their direction and need no further label.
  auto incoming = FriendRequests(ctx, token, "incoming", 1);
  if (!incoming) return fail(incoming.error());
  auto outgoing = FriendRequests(ctx, token, "outgoing", 1);
  if (!outgoing) return fail(outgoing.error());
  return models::FriendRequestCounts{incoming->Count, outgoing->Count};
}

Result<models::FriendRequest> CustomerClient::SendFriendRequest(const Context& ctx, std::string_view token,
                                                                std::string_view userID) const {
  auto answer = sendJSONDecode<FriendRequestEnvelope>(ctx, Method::Post, url("/api/v1/friends/requests"),
                                                      token, Body{{"user_id", userID}});
  if (!answer) return failWrapped("send friend request", answer.error());
  models::FriendRequest& request = answer->Request;
  request.User.AvatarURL = normalisePublicURL(request.User.AvatarURL);
  // A request just sent must be pending and outgoing, with both ids present. The check runs after
  // the server has answered, so this error does not mean that nothing was created.
  if (request.FriendshipID.empty() || request.User.UserID.empty() || request.Status != "pending" ||
      request.Direction != "outgoing") {
    return fail("send friend request: invalid response model");
  }
  return std::move(request);
}

Status CustomerClient::AcceptFriendRequest(const Context& ctx, std::string_view token,
                                           std::string_view friendshipID) const {
  auto status =
      sendJSON(ctx, Method::Post,
               url("/api/v1/friends/requests/" + escapePathSegment(friendshipID) + "/accept"), token);
  if (!status) return failWrapped("accept friend request", status.error());
  return {};
}

Status CustomerClient::DeleteFriendRequest(const Context& ctx, std::string_view token,
                                           std::string_view friendshipID) const {
  auto status = sendJSON(ctx, Method::Delete,
                         url("/api/v1/friends/requests/" + escapePathSegment(friendshipID)), token);
  if (!status) return failWrapped("delete friend request", status.error());
  return {};
}

// Takes the friendship id, not the id of the friend. The path differs from that of
// DeleteFriendRequest only by the missing requests segment, so the two are easy to mix up.
Status CustomerClient::RemoveFriend(const Context& ctx, std::string_view token,
                                    std::string_view friendshipID) const {
  auto status =
      sendJSON(ctx, Method::Delete, url("/api/v1/friends/" + escapePathSegment(friendshipID)), token);
  if (!status) return failWrapped("remove friend", status.error());
  return {};
}

// Addressed by user id, unlike the three calls above, which take a friendship id.
Status CustomerClient::BlockUser(const Context& ctx, std::string_view token, std::string_view userID) const {
  auto status =
      sendJSON(ctx, Method::Post, url("/api/v1/users/" + escapePathSegment(userID) + "/block"), token);
  if (!status) return failWrapped("block user", status.error());
  return {};
}

}  // namespace tavonix::api
