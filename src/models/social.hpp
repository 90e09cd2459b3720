/*
 * Models users, presence, friends and friend requests, and evens out the two shapes in which a
 * friend can arrive. The wire type friendWire extends FriendSummary with an optional nested user,
 * and WireForm::from folds that user into the flat members, so later code deals with one shape.
 * Activity nests in Presence, which nests in FriendSummary, each level optional. The recordOf
 * tables supply the JSON names, and embed lets the wire table reuse the flat friend's fields.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/json/record.hpp"

namespace tavonix::models {

// The public face of another user.
struct UserSearchResult {
  std::string UserID;
  // Username and DisplayName can each be absent, so code that shows a user needs a fallback for
  // when both are.
  std::optional<std::string> Username;
  std::optional<std::string> DisplayName;
  std::optional<std::string> AvatarURL;
};

struct Activity {
  std::string Type;
  std::optional<std::string> GameID;
  std::optional<std::string> GameName;
  std::optional<std::string> ServerID;
  std::optional<std::string> ServerName;
  // Three states: absent, false and true. Testing the optional itself shows presence alone, so
  // read the value before offering to join.
  std::optional<bool> Joinable;
  std::optional<std::string> StartedAt;
};

struct Presence {
  std::string UserID;
  std::string Status;
  std::optional<std::string> LastSeenAt;
  // Qualified since the member hides the type of the same name within Presence. Nullopt means
  // there is no activity, as opposed to one with an empty Type.
  std::optional<models::Activity> Activity;
  std::string UpdatedAt;
};

// One friend, in the flat form the front end receives.
struct FriendSummary {
  std::string FriendshipID;
  std::string UserID;
  std::optional<std::string> Username;
  std::optional<std::string> DisplayName;
  std::optional<std::string> AvatarURL;
  std::string Status;
  // May be absent even though Status is always there; Status in this struct and Status inside the
  // presence are separate members.
  std::optional<models::Presence> Presence;
  std::string CreatedAt;
  std::optional<std::string> AcceptedAt;
};

// A friend as the platform sends it: the user either flat or nested under "user".
struct friendWire : FriendSummary {
  // Lives in the derived part, so moving the FriendSummary base out of a wire object leaves it
  // untouched.
  std::optional<UserSearchResult> User;
};

struct FriendRequest {
  std::string FriendshipID;
  // Requests keep the user nested, unlike the flat FriendSummary, so the same user data is reached
  // by a different path.
  UserSearchResult User;
  std::string Status;
  std::string Direction;
  std::string CreatedAt;
  std::optional<std::string> AcceptedAt;
};

struct FriendRequestPage {
  json::List<FriendRequest> Requests;
  std::int64_t Count = 0;
  std::string Direction;
};

struct FriendRequestCounts {
  // Both counters are independent of any request list and start at zero.
  std::int64_t Incoming = 0;
  std::int64_t Outgoing = 0;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::UserSearchResult> =
    record<models::UserSearchResult>("UserSearchResult", field("user_id", &models::UserSearchResult::UserID),
                                     field("username", &models::UserSearchResult::Username),
                                     field("display_name", &models::UserSearchResult::DisplayName),
                                     field("avatar_url", &models::UserSearchResult::AvatarURL));

template <>
inline const auto recordOf<models::Activity> = record<models::Activity>(
    "Activity", field("type", &models::Activity::Type), field("game_id", &models::Activity::GameID),
    field("game_name", &models::Activity::GameName), field("server_id", &models::Activity::ServerID),
    field("server_name", &models::Activity::ServerName), field("joinable", &models::Activity::Joinable),
    field("started_at", &models::Activity::StartedAt));

template <>
inline const auto recordOf<models::Presence> = record<models::Presence>(
    "Presence", field("user_id", &models::Presence::UserID), field("status", &models::Presence::Status),
    field("last_seen_at", &models::Presence::LastSeenAt), field("activity", &models::Presence::Activity),
    field("updated_at", &models::Presence::UpdatedAt));

template <>
inline const auto recordOf<models::FriendSummary> = record<models::FriendSummary>(
    "FriendSummary", field("friendship_id", &models::FriendSummary::FriendshipID),
    field("user_id", &models::FriendSummary::UserID), field("username", &models::FriendSummary::Username),
    field("display_name", &models::FriendSummary::DisplayName),
    field("avatar_url", &models::FriendSummary::AvatarURL), field("status", &models::FriendSummary::Status),
    field("presence", &models::FriendSummary::Presence),
    field("created_at", &models::FriendSummary::CreatedAt),
    field("accepted_at", &models::FriendSummary::AcceptedAt));

// embed brings in the FriendSummary fields at the same level, so "user_id" and "user" sit side by
// side in the wire object and a new friend field needs adding to one table.
template <>
inline const auto recordOf<models::friendWire> = record<models::friendWire>(
    "friendWire", embed<models::FriendSummary>(), field("user", &models::friendWire::User));

// A nested user replaces all four user members, even with absent ones.
template <>
struct WireForm<models::FriendSummary> {
  using Wire = models::friendWire;
  // Takes the wire object by rvalue because its strings are moved out; the caller must not rely on
  // its contents afterwards.
  static models::FriendSummary from(Wire&& wire) {
    // Moves the base part alone. wire.User is still intact after this, which is what makes the
    // reads below valid.
    models::FriendSummary friendSummary = std::move(static_cast<models::FriendSummary&>(wire));
    if (wire.User) {
      // Overwrites without merging. With flat user_id "a" and username "Ann" and a nested user
      // that has user_id "b" but no username, the result has UserID "b" and no Username. The
      // friendship id, status, presence and dates still come from the flat part.
      friendSummary.UserID = std::move(wire.User->UserID);
      friendSummary.Username = std::move(wire.User->Username);
      friendSummary.DisplayName = std::move(wire.User->DisplayName);
      friendSummary.AvatarURL = std::move(wire.User->AvatarURL);
    }
    // Without a nested user the flat members are returned as they came.
    return friendSummary;
  }
};

template <>
inline const auto recordOf<models::FriendRequest> = record<models::FriendRequest>(
    "FriendRequest", field("friendship_id", &models::FriendRequest::FriendshipID),
    field("user", &models::FriendRequest::User), field("status", &models::FriendRequest::Status),
    field("direction", &models::FriendRequest::Direction),
    field("created_at", &models::FriendRequest::CreatedAt),
    field("accepted_at", &models::FriendRequest::AcceptedAt));

template <>
inline const auto recordOf<models::FriendRequestPage> = record<models::FriendRequestPage>(
    "FriendRequestPage", field("requests", &models::FriendRequestPage::Requests),
    field("count", &models::FriendRequestPage::Count),
    field("direction", &models::FriendRequestPage::Direction));

template <>
inline const auto recordOf<models::FriendRequestCounts> = record<models::FriendRequestCounts>(
    "FriendRequestCounts", field("incoming", &models::FriendRequestCounts::Incoming),
    field("outgoing", &models::FriendRequestCounts::Outgoing));

}  // namespace tavonix::json
