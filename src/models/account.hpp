/*
 * Holds the account records as plain structs and, for each, a recordOf specialization that ties
 * JSON keys to its members. Code that handles records generically finds the table by the struct's
 * type, so a struct and its table must change together. A member missing from the table has no
 * JSON key. The structs carry values only and check nothing.
 */
#pragma once

#include <optional>
#include <string>

#include "core/json/record.hpp"

namespace tavonix::models {

// The signed-in user's account.
struct AccountProfile {
  std::string ID;
  std::string Email;
  // Optional members keep "no value" apart from an empty string; readers must test them before
  // use.
  std::optional<std::string> Username;
  std::optional<std::string> DisplayName;
  std::optional<std::string> CompanyName;
  std::optional<std::string> Phone;
  std::optional<std::string> AvatarURL;
  std::optional<std::string> Locale;
  std::optional<std::string> CustomerNumber;
  std::string AccountStatus;
  std::string CustomerStatus;
  // Timestamps stay text in these records; code that needs a moment has to parse them itself.
  std::string CreatedAt;
  std::string UpdatedAt;
};

// Body of a profile update: every member is sent, an absent one as null.
struct AccountProfileUpdate {
  // The six members mirror those of AccountProfile with the same names. Leaving one unset does not
  // leave it out of the body, so a caller who changes one value has to decide on the other five as
  // well.
  std::optional<std::string> Username;
  std::optional<std::string> DisplayName;
  std::optional<std::string> CompanyName;
  std::optional<std::string> Phone;
  std::optional<std::string> AvatarURL;
  std::optional<std::string> Locale;
};

struct AccountPrivacy {
  // The visibilities are free text with no enum behind them, so code that branches on them needs a
  // path for a value it does not know.
  std::string PresenceVisibility;
  std::string ActivityVisibility;
  std::string JoinVisibility;
  std::string UpdatedAt;
};

// One entry of the security log; the platform sends its id as text or as a number.
struct SecurityEvent {
  std::string ID;
  std::string Type;
  // False until filled in, so a default-built event does not read as a success.
  bool Success = false;
  std::optional<std::string> IPAddress;
  std::optional<std::string> UserAgent;
  std::string CreatedAt;
};

}  // namespace tavonix::models

namespace tavonix::json {

// The first argument names the record; each field pairs a JSON key with a member pointer. Renaming
// a member leaves the JSON alone, while editing a key string changes the format. A specialization
// has to be declared before the first use that would instantiate recordOf for its type.
template <>
inline const auto recordOf<models::AccountProfile> = record<models::AccountProfile>(
    "AccountProfile", field("id", &models::AccountProfile::ID),
    field("email", &models::AccountProfile::Email), field("username", &models::AccountProfile::Username),
    field("display_name", &models::AccountProfile::DisplayName),
    field("company_name", &models::AccountProfile::CompanyName),
    field("phone", &models::AccountProfile::Phone), field("avatar_url", &models::AccountProfile::AvatarURL),
    field("locale", &models::AccountProfile::Locale),
    field("customer_number", &models::AccountProfile::CustomerNumber),
    field("account_status", &models::AccountProfile::AccountStatus),
    field("customer_status", &models::AccountProfile::CustomerStatus),
    field("created_at", &models::AccountProfile::CreatedAt),
    field("updated_at", &models::AccountProfile::UpdatedAt));

// Plain field, without omitWhenAbsent, is what makes an absent member go out as null.
template <>
inline const auto recordOf<models::AccountProfileUpdate> = record<models::AccountProfileUpdate>(
    "AccountProfileUpdate", field("username", &models::AccountProfileUpdate::Username),
    field("display_name", &models::AccountProfileUpdate::DisplayName),
    field("company_name", &models::AccountProfileUpdate::CompanyName),
    field("phone", &models::AccountProfileUpdate::Phone),
    field("avatar_url", &models::AccountProfileUpdate::AvatarURL),
    field("locale", &models::AccountProfileUpdate::Locale));

template <>
inline const auto recordOf<models::AccountPrivacy> = record<models::AccountPrivacy>(
    "AccountPrivacy", field("presence_visibility", &models::AccountPrivacy::PresenceVisibility),
    field("activity_visibility", &models::AccountPrivacy::ActivityVisibility),
    field("join_visibility", &models::AccountPrivacy::JoinVisibility),
    field("updated_at", &models::AccountPrivacy::UpdatedAt));

// ID is a string, so the id needs textOrNumber to take both 17 and "17"; the other members have
// one JSON form.
template <>
inline const auto recordOf<models::SecurityEvent> = record<models::SecurityEvent>(
    "SecurityEvent", textOrNumber("id", &models::SecurityEvent::ID),
    field("type", &models::SecurityEvent::Type), field("success", &models::SecurityEvent::Success),
    field("ip_address", &models::SecurityEvent::IPAddress),
    field("user_agent", &models::SecurityEvent::UserAgent),
    field("created_at", &models::SecurityEvent::CreatedAt));

}  // namespace tavonix::json
