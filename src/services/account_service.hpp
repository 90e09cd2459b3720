#pragma once

#include <string>

#include "api/customer_client.hpp"
#include "bridge/event_sink.hpp"
#include "core/error.hpp"
#include "core/json/record.hpp"
#include "models/account.hpp"
#include "services/preamble.hpp"

namespace tavonix::services {

// How an avatar data URL is uploaded: its bytes and what the prefix declared.
struct AvatarUpload {
  std::string bytes;
  std::string fileName;
  std::string contentType;
};

// Reads a PNG or JPEG data URL (prefix in lower case, standard Base64, 1 byte
// to 5 MiB). Fails with AVATAR_TYPE_INVALID, AVATAR_DATA_INVALID or
// AVATAR_SIZE_INVALID; the bytes themselves are not inspected.
Result<AvatarUpload> decodeAvatarDataURL(std::string_view dataURL);

// The bound service behind the account settings. It keeps nothing between
// calls; every change of the profile or avatar that the platform accepted is
// announced with "tavonix:account:profile-changed" before the call returns.
// Local checks ask for no token and send nothing. Passwords are passed on
// and never kept.
class AccountService {
 public:
  // events may be null (no window to tell); it must outlive the service otherwise.
  AccountService(TokenSource tokenForAPI, api::CustomerClient customer, bridge::EventSink* events);

  Result<models::AccountProfile> Profile() const;
  // The update goes to the platform unchanged.
  Result<models::AccountProfile> UpdateProfile(const models::AccountProfileUpdate& update) const;
  Result<models::AccountProfile> UploadAvatar(const std::string& dataURL) const;
  Result<models::AccountProfile> DeleteAvatar() const;
  // CURRENT_PASSWORD_REQUIRED, NEW_PASSWORD_TOO_SHORT (under 12 bytes),
  // NEW_PASSWORD_UNCHANGED, in this order; both are sent untrimmed.
  Status ChangePassword(const std::string& currentPassword, const std::string& newPassword) const;
  Result<models::AccountPrivacy> Privacy() const;
  // Each visibility "friends" or "nobody" exactly (PRIVACY_VALUE_INVALID).
  Result<models::AccountPrivacy> UpdatePrivacy(const models::AccountPrivacy& privacy) const;
  Result<json::List<models::SecurityEvent>> SecurityEvents() const;
  // The trimmed address must not be empty (CONFIRM_EMAIL_REQUIRED); the
  // platform compares it. The session is not ended here.
  Status DeleteAccount(const std::string& confirmEmail) const;

 private:
  // Tells the windows about the profile and hands it back.
  Result<models::AccountProfile> announced(Result<models::AccountProfile> profile) const;

  TokenSource tokenForAPI_;
  api::CustomerClient customer_;
  bridge::EventSink* events_;
};

}  // namespace tavonix::services
