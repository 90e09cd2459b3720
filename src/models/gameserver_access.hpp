/*
 * Models how a server is reached for administration: the state of its password, its SFTP endpoint
 * and credential, and its in-game admins. State and secret are kept in different types, so
 * GameserverPasswordStatus and GameserverSFTP carry only flags, versions and texts about a
 * password, while GameserverSFTPCredential alone carries a credential value. The recordOf
 * specializations below map the structs to JSON, with GameserverAdmin ahead of the
 * GameserverAdmins that lists it.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"
#include "core/json/value.hpp"

namespace tavonix::models {

// Whether a server password is set and applied; never the password itself.
struct GameserverPasswordStatus {
  bool Configured = false;
  // Both versions are generic JSON values, so this type does not commit them to text or number.
  // Code that compares them must deal with their JSON kind first.
  json::Value Version;
  json::Value AppliedVersion;
  std::string ApplyStatus;
  // An empty optional means that no error code is present, which differs from a code that is an
  // empty text.
  std::optional<std::string> LastErrorCode;
  std::string UpdatedAt;
  std::optional<std::string> LastAppliedAt;
};

// Host, Port and Username are optional, so PublicReady being true does not by itself prove that
// they are filled; test each before building an address. The key members give only a fingerprint
// and availability flags, not key material.
struct GameserverSFTP {
  std::string Status;
  std::optional<std::string> Host;
  std::optional<std::int64_t> Port;
  bool PublicReady = false;
  std::optional<std::string> Username;
  std::optional<std::string> PublicKeyFingerprint;
  std::optional<std::string> Authentication;
  bool Shell = false;
  std::optional<std::string> Chroot;
  bool InstanceScoped = false;
  bool ManagedKey = false;
  bool PrivateKeyAvailable = false;
  // These two stay generic JSON values, unlike the bool flags above, so they cannot be tested
  // directly as a bool member would be.
  json::Value PasswordAvailable;
  json::Value PasswordState;
};

// An SFTP password handed straight to the front end; the client keeps no copy.
struct GameserverSFTPCredential {
  // Kind travels with Value so that the receiver can tell which sort of credential it got. Value
  // is the secret itself and should stay out of logs and stored state.
  std::string Kind;
  std::string Value;
};

// The permission level is read from the platform but never sent back.
struct GameserverAdmin {
  std::string Platform;
  std::string UserID;
  std::string Name;
  std::string Role;
  std::int64_t PermissionLevel = 0;
};

// Roles and Platforms are lists of their own and are not collected from Admins, so they can hold
// entries that no current admin uses.
struct GameserverAdmins {
  json::List<GameserverAdmin> Admins;
  json::List<std::string> Roles;
  json::List<std::string> Platforms;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::GameserverPasswordStatus> = record<models::GameserverPasswordStatus>(
    "GameserverPasswordStatus", field("configured", &models::GameserverPasswordStatus::Configured),
    field("version", &models::GameserverPasswordStatus::Version),
    field("applied_version", &models::GameserverPasswordStatus::AppliedVersion),
    field("apply_status", &models::GameserverPasswordStatus::ApplyStatus),
    field("last_error_code", &models::GameserverPasswordStatus::LastErrorCode),
    field("updated_at", &models::GameserverPasswordStatus::UpdatedAt),
    field("last_applied_at", &models::GameserverPasswordStatus::LastAppliedAt));

template <>
inline const auto recordOf<models::GameserverSFTP> = record<models::GameserverSFTP>(
    "GameserverSFTP", field("status", &models::GameserverSFTP::Status),
    field("host", &models::GameserverSFTP::Host), field("port", &models::GameserverSFTP::Port),
    field("public_ready", &models::GameserverSFTP::PublicReady),
    field("username", &models::GameserverSFTP::Username),
    field("public_key_fingerprint", &models::GameserverSFTP::PublicKeyFingerprint),
    field("authentication", &models::GameserverSFTP::Authentication),
    field("shell", &models::GameserverSFTP::Shell), field("chroot", &models::GameserverSFTP::Chroot),
    field("instance_scoped", &models::GameserverSFTP::InstanceScoped),
    field("managed_key", &models::GameserverSFTP::ManagedKey),
    field("private_key_available", &models::GameserverSFTP::PrivateKeyAvailable),
    field("password_available", &models::GameserverSFTP::PasswordAvailable),
    field("password_state", &models::GameserverSFTP::PasswordState));

template <>
inline const auto recordOf<models::GameserverSFTPCredential> = record<models::GameserverSFTPCredential>(
    "GameserverSFTPCredential", field("kind", &models::GameserverSFTPCredential::Kind),
    field("value", &models::GameserverSFTPCredential::Value));

// The key is spelled userid without an underscore, unlike gameserver_id in other records. Bringing
// it in line with them would break the match with the JSON.
template <>
inline const auto recordOf<models::GameserverAdmin> = record<models::GameserverAdmin>(
    "GameserverAdmin", field("platform", &models::GameserverAdmin::Platform),
    field("userid", &models::GameserverAdmin::UserID), field("name", &models::GameserverAdmin::Name),
    field("role", &models::GameserverAdmin::Role),
    field("permission_level", &models::GameserverAdmin::PermissionLevel));

template <>
inline const auto recordOf<models::GameserverAdmins> =
    record<models::GameserverAdmins>("GameserverAdmins", field("admins", &models::GameserverAdmins::Admins),
                                     field("roles", &models::GameserverAdmins::Roles),
                                     field("platforms", &models::GameserverAdmins::Platforms));

}  // namespace tavonix::json
