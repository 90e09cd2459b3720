#include "api/customer_client.hpp"

namespace tavonix::api {
namespace {

struct ProfileEnvelope {
  models::AccountProfile Profile;
};

}  // namespace
}  // namespace tavonix::api

namespace tavonix::json {

template <>
inline const auto recordOf<api::ProfileEnvelope> =
    record<api::ProfileEnvelope>("profileEnvelope", field("profile", &api::ProfileEnvelope::Profile));

}  // namespace tavonix::json

namespace tavonix::api {

Result<models::AccountProfile> CustomerClient::AccountProfile(const Context& ctx,
                                                              std::string_view token) const {
  auto answer = getJSON<ProfileEnvelope>(ctx, url("/api/v1/account/profile"), token);
  if (!answer) return failWrapped("account profile request", answer.error());
  answer->Profile.AvatarURL = normalisePublicURL(answer->Profile.AvatarURL);
  return std::move(answer->Profile);
}

}  // namespace tavonix::api
