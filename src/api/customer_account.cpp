/*
 * Implements the account calls of CustomerClient: profile, avatar, password, privacy, security
 * events and deletion. Most calls build a URL, send the token with an optional JSON body, decode
 * an envelope record and return the value inside it. Failures are passed up with a prefix naming
 * the operation. The avatar upload is the exception: it assembles a multipart body and does its
 * own status check and decoding.
 */
#include <string>
#include <utility>

#include "api/customer_client.hpp"
#include "api/query_bounds.hpp"
#include "core/base64.hpp"
#include "core/random.hpp"

namespace tavonix::api {
namespace {

// Matches an answer of the form {"profile": {...}}; the methods unwrap it, so callers never meet
// the envelope.
struct ProfileEnvelope {
  models::AccountProfile Profile;
};

struct PrivacyEnvelope {
  models::AccountPrivacy Privacy;
};

// The privacy update carries the three visibilities, not "updated_at".
struct PrivacyUpdate {
  std::string PresenceVisibility;
  std::string ActivityVisibility;
  std::string JoinVisibility;
};

struct SecurityEventsEnvelope {
  json::List<models::SecurityEvent> Events;
};

}  // namespace
}  // namespace tavonix::api

namespace tavonix::json {

// These specialisations tell the JSON code which key belongs to which member. They belong to the
// json namespace and must come before the methods below, whose use of the templates would
// otherwise instantiate the general recordOf first; hence the api namespace is closed and reopened
// around them.
template <>
inline const auto recordOf<api::ProfileEnvelope> =
    record<api::ProfileEnvelope>("profileEnvelope", field("profile", &api::ProfileEnvelope::Profile));

template <>
inline const auto recordOf<api::PrivacyEnvelope> =
    record<api::PrivacyEnvelope>("privacyEnvelope", field("privacy", &api::PrivacyEnvelope::Privacy));

template <>
inline const auto recordOf<api::PrivacyUpdate> = record<api::PrivacyUpdate>(
    "privacyUpdate", field("presence_visibility", &api::PrivacyUpdate::PresenceVisibility),
    field("activity_visibility", &api::PrivacyUpdate::ActivityVisibility),
    field("join_visibility", &api::PrivacyUpdate::JoinVisibility));

template <>
inline const auto recordOf<api::SecurityEventsEnvelope> = record<api::SecurityEventsEnvelope>(
    "securityEventsEnvelope", field("events", &api::SecurityEventsEnvelope::Events));

}  // namespace tavonix::json

namespace tavonix::api {
namespace {

// The file name as a quoted form-data parameter: line breaks and quotes are
// percent-encoded as browsers do, so the name cannot end the header early.
std::string formDataQuoted(std::string_view text) {
  // The name a"b.png becomes "a%22b.png" with its outer quotes, and a CR LF pair becomes %0D%0A. A
  // percent sign is left alone, so a name that already contains %22 comes out the same as one with
  // a real quote.
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '\n':
        out += "%0A";
        break;
      case '\r':
        out += "%0D";
        break;
      case '"':
        out += "%22";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

}  // namespace

Result<models::AccountProfile> CustomerClient::AccountProfile(const Context& ctx,
                                                              std::string_view token) const {
  auto answer = getJSON<ProfileEnvelope>(ctx, url("/api/v1/account/profile"), token);
  if (!answer) return failWrapped("account profile request", answer.error());
  // Every method here that returns a profile does this before handing it on, so callers see avatar
  // addresses in one form whichever call they came from.
  answer->Profile.AvatarURL = normalisePublicURL(answer->Profile.AvatarURL);
  // The move is spelled out because a member of a local is not moved implicitly on return; without
  // it the profile would be copied.
  return std::move(answer->Profile);
}

Result<models::AccountProfile> CustomerClient::UpdateAccountProfile(
    const Context& ctx, std::string_view token, const models::AccountProfileUpdate& update) const {
  auto answer =
      sendJSONDecode<ProfileEnvelope>(ctx, Method::Patch, url("/api/v1/account/profile"), token, update);
  if (!answer) return failWrapped("account profile update", answer.error());
  answer->Profile.AvatarURL = normalisePublicURL(answer->Profile.AvatarURL);
  return std::move(answer->Profile);
}

Result<models::AccountProfile> CustomerClient::UploadAccountAvatar(const Context& ctx, std::string_view token,
                                                                   std::string_view image,
                                                                   std::string_view fileName,
                                                                   std::string_view contentType) const {
  // 24 bytes give exactly 32 Base64 characters with no padding, well within multipart's limit of
  // 70. The URL alphabet needs no quoting in the Content-Type header, and the randomness makes it
  // practically impossible for the boundary to occur inside the image.
  auto random = randomBytes(24);
  if (!random) return failWrapped("avatar multipart", random.error());
  const std::string boundary = encodeBase64URL(*random);

  // The boundary gets two leading dashes where the part opens and two more at the end where the
  // form closes. The empty line after the part's headers separates them from the image.
  std::string form = "--" + boundary + "\r\n";
  form += "Content-Disposition: form-data; name=\"avatar\"; filename=" + formDataQuoted(fileName) + "\r\n";
  form += "Content-Type: " + std::string(contentType) + "\r\n\r\n";
  // Appended by length, so zero bytes in the image are kept. The line break that follows belongs
  // to the closing delimiter and not to the image.
  form += image;
  form += "\r\n--" + boundary + "--\r\n";

  // The header must name the same boundary as the body, without the leading dashes.
  const http::Request request{"POST",
                              url("/api/v1/account/avatar"),
                              {{"Authorization", "Bearer " + std::string(token)},
                               {"Accept", "application/json"},
                               {"Content-Type", "multipart/form-data; boundary=" + boundary}},
                              std::move(form)};
  auto answer = exchange(ctx, request);
  if (!answer) return failWrapped("account avatar upload", answer.error());
  // Comes before decoding, so that a refusal is reported as such and not as a broken profile. Its
  // error goes up without a prefix, unlike the transport and decoding failures around it.
  if (auto status = checkStatus(*answer); !status) return fail(status.error());
  auto decoded = json::decode<ProfileEnvelope>(answer->body, json::Trailing::Ignore);
  if (!decoded) return failWrapped("decode avatar response", decoded.error());
  decoded->Profile.AvatarURL = normalisePublicURL(decoded->Profile.AvatarURL);
  return std::move(decoded->Profile);
}

Result<models::AccountProfile> CustomerClient::DeleteAccountAvatar(const Context& ctx,
                                                                   std::string_view token) const {
  // Sends no body, yet the answer is a profile envelope again, so the caller needs no second
  // request to see the profile after the removal.
  auto answer = sendJSONDecode<ProfileEnvelope>(ctx, Method::Delete, url("/api/v1/account/avatar"), token);
  if (!answer) return failWrapped("account avatar delete", answer.error());
  answer->Profile.AvatarURL = normalisePublicURL(answer->Profile.AvatarURL);
  return std::move(answer->Profile);
}

Status CustomerClient::ChangeAccountPassword(const Context& ctx, std::string_view token,
                                             std::string_view currentPassword,
                                             std::string_view newPassword) const {
  // The answer carries nothing the caller needs, so only success or failure is returned.
  auto status = sendJSON(ctx, Method::Post, url("/api/v1/account/password"), token,
                         Body{{"current_password", currentPassword}, {"new_password", newPassword}});
  if (!status) return failWrapped("account password update", status.error());
  return {};
}

Result<models::AccountPrivacy> CustomerClient::AccountPrivacy(const Context& ctx,
                                                              std::string_view token) const {
  auto answer = getJSON<PrivacyEnvelope>(ctx, url("/api/v1/account/privacy"), token);
  if (!answer) return failWrapped("account privacy request", answer.error());
  return std::move(answer->Privacy);
}

Result<models::AccountPrivacy> CustomerClient::UpdateAccountPrivacy(
    const Context& ctx, std::string_view token, const models::AccountPrivacy& privacy) const {
  // Filled by position from three strings, so the order must follow the struct's members; a
  // swapped pair would compile and send the wrong visibility.
  const PrivacyUpdate update{privacy.PresenceVisibility, privacy.ActivityVisibility, privacy.JoinVisibility};
  auto answer =
      sendJSONDecode<PrivacyEnvelope>(ctx, Method::Patch, url("/api/v1/account/privacy"), token, update);
  if (!answer) return failWrapped("account privacy update", answer.error());
  // Returns what the server answered and not the argument, so the caller gets the settings as the
  // server reports them.
  return std::move(answer->Privacy);
}

Result<json::List<models::SecurityEvent>> CustomerClient::SecurityEvents(const Context& ctx,
                                                                         std::string_view token,
                                                                         std::int64_t limit) const {
  // The limit is not checked here; boundedParam receives it together with the bounds 1 and 200.
  auto answer = getJSON<SecurityEventsEnvelope>(
      ctx, url("/api/v1/account/security-events", {{"limit", boundedParam(limit, 1, 200)}}), token);
  if (!answer) return failWrapped("account security events request", answer.error());
  return std::move(answer->Events);
}

// The address typed as confirmation is only passed on in the request body; nothing here compares
// it with the account's own.
Status CustomerClient::DeleteAccount(const Context& ctx, std::string_view token,
                                     std::string_view confirmEmail) const {
  auto status =
      sendJSON(ctx, Method::Delete, url("/api/v1/account"), token, Body{{"confirm_email", confirmEmail}});
  if (!status) return failWrapped("delete account", status.error());
  return {};
}

}  // namespace tavonix::api
