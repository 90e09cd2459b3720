/*
 * Carries account requests to the platform's customer API. Local checks, where a method has them,
 * run first; then tokenAndContext yields a token and a time-limited context, and both go to the
 * client. A failure at one stage is returned at once and the later stages do not run. Calls that
 * change the profile or avatar pass their result through announced, which emits the event on
 * success.
 */
#include "services/account_service.hpp"

#include <array>
#include <chrono>
#include <cstddef>
#include <string_view>
#include <utility>

#include "core/base64.hpp"
#include "core/text.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

// Avatar uploads and account deletion get longer limits than the other calls.
constexpr auto callLimit = 20s;
constexpr auto uploadLimit = 25s;
constexpr auto deleteAccountLimit = 30s;

// Applies to the decoded bytes: 5 * 1024 * 1024 = 5,242,880. As Base64 text that is a third more,
// about 7 million characters.
constexpr std::size_t avatarLimit = 5 * 1024 * 1024;
// Compared with std::string::size(), so it counts bytes: six two-byte UTF-8 letters already reach
// 12.
constexpr std::size_t passwordMinimum = 12;
constexpr std::int64_t securityEventLimit = 100;

constexpr char profileChanged[] = "tavonix:account:profile-changed";

// One accepted data URL prefix with the file name and content type sent for it.
struct AvatarKind {
  std::string_view prefix;
  std::string_view fileName;
  std::string_view contentType;
};
// No entry is a prefix of another, so their order does not matter. The unregistered type image/jpg
// is accepted but sent on as image/jpeg.
constexpr std::array avatarKinds{
    AvatarKind{"data:image/png;base64,", "avatar.png", "image/png"},
    AvatarKind{"data:image/jpeg;base64,", "avatar.jpg", "image/jpeg"},
    AvatarKind{"data:image/jpg;base64,", "avatar.jpg", "image/jpeg"},
};

// Exact and case-sensitive: "Friends" and an empty string are refused.
bool validVisibility(std::string_view value) {
  return value == "friends" || value == "nobody";
}

}  // namespace

// For "data:image/png;base64,QUJD" the 22-character prefix is cut off, "QUJD" decodes to the three
// bytes "ABC", and the result carries avatar.png and image/png.
Result<AvatarUpload> decodeAvatarDataURL(std::string_view dataURL) {
  const std::string_view text = trimSpace(dataURL);
  for (const AvatarKind& kind : avatarKinds) {
    if (!text.starts_with(kind.prefix)) continue;
    auto bytes = decodeBase64(text.substr(kind.prefix.size()));
    if (!bytes) return fail("AVATAR_DATA_INVALID");
    // The size is judged after decoding, so an oversized but well-formed image fails with the size
    // error, not the data error.
    if (bytes->empty() || bytes->size() > avatarLimit) return fail("AVATAR_SIZE_INVALID");
    return AvatarUpload{std::move(*bytes), std::string(kind.fileName), std::string(kind.contentType)};
  }
  return fail("AVATAR_TYPE_INVALID");
}

AccountService::AccountService(TokenSource tokenForAPI, api::CustomerClient customer,
                               bridge::EventSink* events)
    : tokenForAPI_(std::move(tokenForAPI)), customer_(std::move(customer)), events_(events) {}

// A failed result passes through without an event, so callers can wrap their request in this
// directly. A null sink skips the event only.
Result<models::AccountProfile> AccountService::announced(Result<models::AccountProfile> profile) const {
  // The payload is the profile the platform returned, not the update that was asked for.
  if (profile && events_ != nullptr) events_->Emit(profileChanged, json::toValue(*profile));
  return profile;
}

Result<models::AccountProfile> AccountService::Profile() const {
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  return customer_.AccountProfile(scope->ctx, scope->token);
}

Result<models::AccountProfile> AccountService::UpdateProfile(
    const models::AccountProfileUpdate& update) const {
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  return announced(customer_.UpdateAccountProfile(scope->ctx, scope->token, update));
}

Result<models::AccountProfile> AccountService::UploadAvatar(const std::string& dataURL) const {
  auto avatar = decodeAvatarDataURL(dataURL);
  if (!avatar) return fail(avatar.error());
  auto scope = tokenAndContext(tokenForAPI_, uploadLimit);
  if (!scope) return fail(scope.error());
  return announced(customer_.UploadAccountAvatar(scope->ctx, scope->token, avatar->bytes, avatar->fileName,
                                                 avatar->contentType));
}

Result<models::AccountProfile> AccountService::DeleteAvatar() const {
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  return announced(customer_.DeleteAccountAvatar(scope->ctx, scope->token));
}

Status AccountService::ChangePassword(const std::string& currentPassword,
                                      const std::string& newPassword) const {
  // Trimming serves this test only: a current password made of blanks counts as missing.
  if (trimSpace(currentPassword).empty()) return fail("CURRENT_PASSWORD_REQUIRED");
  if (newPassword.size() < passwordMinimum) return fail("NEW_PASSWORD_TOO_SHORT");
  if (newPassword == currentPassword) return fail("NEW_PASSWORD_UNCHANGED");
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  return customer_.ChangeAccountPassword(scope->ctx, scope->token, currentPassword, newPassword);
}

Result<models::AccountPrivacy> AccountService::Privacy() const {
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  return customer_.AccountPrivacy(scope->ctx, scope->token);
}

Result<models::AccountPrivacy> AccountService::UpdatePrivacy(const models::AccountPrivacy& privacy) const {
  // One bad value holds back the other two as well, since the record is sent as a whole or not at
  // all.
  if (!validVisibility(privacy.PresenceVisibility) || !validVisibility(privacy.ActivityVisibility) ||
      !validVisibility(privacy.JoinVisibility)) {
    return fail("PRIVACY_VALUE_INVALID");
  }
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  return customer_.UpdateAccountPrivacy(scope->ctx, scope->token, privacy);
}

Result<json::List<models::SecurityEvent>> AccountService::SecurityEvents() const {
  auto scope = tokenAndContext(tokenForAPI_, callLimit);
  if (!scope) return fail(scope.error());
  // A single request with a limit of 100; no further pages are fetched.
  return customer_.SecurityEvents(scope->ctx, scope->token, securityEventLimit);
}

Status AccountService::DeleteAccount(const std::string& confirmEmail) const {
  // A view into confirmEmail, which outlives the call; only the outer whitespace is left out.
  const std::string_view address = trimSpace(confirmEmail);
  if (address.empty()) return fail("CONFIRM_EMAIL_REQUIRED");
  auto scope = tokenAndContext(tokenForAPI_, deleteAccountLimit);
  if (!scope) return fail(scope.error());
  return customer_.DeleteAccount(scope->ctx, scope->token, address);
}

}  // namespace tavonix::services
