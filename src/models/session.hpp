#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"
#include "models/account.hpp"

namespace tavonix::models {

// A successful answer of the sign-in service's token endpoint.
struct TokenResponse {
  std::string TokenType;
  std::string AccessToken;
  std::int64_t ExpiresIn = 0;
  std::string RefreshToken;
  std::int64_t RefreshExpiresIn = 0;
  std::string Scope;
};

// The signed-in identity as the sign-in service reports it.
struct UserInfo {
  std::string ID;
  std::string Email;
  json::List<std::string> Roles;
  json::List<std::string> Permissions;
};

// What the front end knows of the session. Profile and ExpiresAt are there
// exactly when Authenticated is true; ExpiresAt is RFC 3339 in UTC ("…Z").
// SessionLost is true, and only there, while signed out after a session
// ended because it was no longer valid, so the login screen can say why.
struct AuthSnapshot {
  bool Authenticated = false;
  std::optional<AccountProfile> Profile;
  std::optional<std::string> ExpiresAt;
  std::optional<bool> SessionLost;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::TokenResponse> =
    record<models::TokenResponse>("TokenResponse", field("token_type", &models::TokenResponse::TokenType),
                                  field("access_token", &models::TokenResponse::AccessToken),
                                  field("expires_in", &models::TokenResponse::ExpiresIn),
                                  field("refresh_token", &models::TokenResponse::RefreshToken),
                                  field("refresh_expires_in", &models::TokenResponse::RefreshExpiresIn),
                                  field("scope", &models::TokenResponse::Scope));

template <>
inline const auto recordOf<models::UserInfo> = record<models::UserInfo>(
    "UserInfo", field("id", &models::UserInfo::ID), field("email", &models::UserInfo::Email),
    field("roles", &models::UserInfo::Roles, omitWhenAbsent),
    field("permissions", &models::UserInfo::Permissions, omitWhenAbsent));

template <>
inline const auto recordOf<models::AuthSnapshot> =
    record<models::AuthSnapshot>("AuthSnapshot", field("authenticated", &models::AuthSnapshot::Authenticated),
                                 field("profile", &models::AuthSnapshot::Profile, omitWhenAbsent),
                                 field("expires_at", &models::AuthSnapshot::ExpiresAt, omitWhenAbsent),
                                 field("session_lost", &models::AuthSnapshot::SessionLost, omitWhenAbsent));

}  // namespace tavonix::json
