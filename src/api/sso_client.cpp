/*
 * Speaks the client side of an OAuth sign-in with PKCE. AuthorizationURL only builds an address
 * and sends nothing; the code that comes back from that page goes to ExchangeCode, whose tokens
 * then serve UserInfo, Refresh and Revoke. The client keeps no tokens, so storing them and
 * replacing them after a refresh is the caller's task. Requests go through one send method, and
 * both token grants share tokenRequest.
 */
#include "api/sso_client.hpp"

#include <utility>

#include "api/api_error.hpp"
#include "api/capped_exchange.hpp"
#include "api/customer_client.hpp"
#include "core/json/record.hpp"
#include "core/text.hpp"

namespace tavonix::api {

namespace {

constexpr std::string_view authorizePath = "/api/v1/auth/sso/authorize";
constexpr std::string_view tokenPath = "/api/v1/auth/sso/token";
constexpr std::string_view revokePath = "/api/v1/auth/sso/revoke";
constexpr std::string_view userInfoPath = "/api/v1/auth/sso/userinfo";
constexpr std::string_view formContentType = "application/x-www-form-urlencoded";

// Covers 200 to 299. Revoke does not use it, as it accepts a single status.
bool isSuccess(int status) {
  return status >= 200 && status <= 299;
}

}  // namespace

SSOClient::SSOClient(std::string baseURL) : baseURL_(std::move(baseURL)) {}

std::string SSOClient::AuthorizationURL(std::string_view redirectURI, std::string_view codeChallenge,
                                        std::string_view state, std::string_view deviceName,
                                        bool promptLogin) const {
  // The challenge is derived from a verifier that the caller must keep, because ExchangeCode has
  // to send it later. State is only passed along, so comparing it with the value that comes back
  // is also left to the caller. The offline_access scope is what asks for a refresh token.
  QueryParams params{{"response_type", "code"},
                     {"client_id", std::string(ssoClientID)},
                     {"redirect_uri", std::string(redirectURI)},
                     {"scope", "identity offline_access"},
                     {"code_challenge", std::string(codeChallenge)},
                     {"code_challenge_method", "S256"},
                     {"state", std::string(state)}};
  // Trimming only decides whether the name is sent: three spaces are dropped, but a name with a
  // space at either end goes out with it.
  if (!trimSpace(deviceName).empty()) params.emplace_back("device_name", std::string(deviceName));
  if (promptLogin) params.emplace_back("prompt", "login");
  return baseURL_ + std::string(authorizePath) + "?" + encodeQuery(std::move(params));
}

Result<models::TokenResponse> SSOClient::ExchangeCode(const Context& ctx, std::string_view code,
                                                      std::string_view redirectURI,
                                                      std::string_view codeVerifier,
                                                      std::string_view deviceName) const {
  // The redirect URI must be the one given to AuthorizationURL and the verifier must match its
  // challenge, or the server refuses the code.
  QueryParams form{{"grant_type", "authorization_code"},
                   {"client_id", std::string(ssoClientID)},
                   {"code", std::string(code)},
                   {"redirect_uri", std::string(redirectURI)},
                   {"code_verifier", std::string(codeVerifier)}};
  if (!trimSpace(deviceName).empty()) form.emplace_back("device_name", std::string(deviceName));
  return tokenRequest(ctx, std::move(form));
}

Result<models::TokenResponse> SSOClient::Refresh(const Context& ctx, std::string_view refreshToken) const {
  return tokenRequest(ctx, {{"grant_type", "refresh_token"},
                            {"client_id", std::string(ssoClientID)},
                            {"refresh_token", std::string(refreshToken)}});
}

Status SSOClient::Revoke(const Context& ctx, std::string_view token) const {
  // A blank token leaves nothing to revoke, so this succeeds without a request and callers need no
  // check of their own.
  if (trimSpace(token).empty()) return {};
  const http::Request request{"POST",
                              baseURL_ + std::string(revokePath),
                              {{"Content-Type", std::string(formContentType)}},
                              encodeQuery({{"token", std::string(token)}})};
  auto answer = send(ctx, request);
  if (!answer) return failWrapped("revoke request", answer.error());
  // Only 204 counts as success here, so even a 200 is reported as an API error.
  if (answer->status != 204) return fail(decodeAPIError(answer->status, answer->body));
  return {};
}

Result<models::UserInfo> SSOClient::UserInfo(const Context& ctx, std::string_view accessToken) const {
  const http::Request request{
      "GET",
      baseURL_ + std::string(userInfoPath),
      {{"Authorization", "Bearer " + std::string(accessToken)}, {"Accept", "application/json"}},
      std::nullopt};
  auto answer = send(ctx, request);
  // The prefix marks a failure to get an answer at all. An answer with a bad status is returned as
  // the decoded API error without a prefix.
  if (!answer) return failWrapped("userinfo request", answer.error());
  if (!isSuccess(answer->status)) return fail(decodeAPIError(answer->status, answer->body));
  auto info = json::decode<models::UserInfo>(answer->body, json::Trailing::Ignore);
  if (!info) return failWrapped("decode userinfo", info.error());
  return info;
}

// Takes the form by value so it can be moved into the encoder. The fields travel in the body,
// which keeps codes, verifiers and refresh tokens out of the URL.
Result<models::TokenResponse> SSOClient::tokenRequest(
    const Context& ctx, std::vector<std::pair<std::string, std::string>> form) const {
  const http::Request request{
      "POST",
      baseURL_ + std::string(tokenPath),
      {{"Content-Type", std::string(formContentType)}, {"Accept", "application/json"}},
      encodeQuery(std::move(form))};
  auto answer = send(ctx, request);
  if (!answer) return failWrapped("token request", answer.error());
  if (!isSuccess(answer->status)) return fail(decodeAPIError(answer->status, answer->body));
  auto tokens = json::decode<models::TokenResponse>(answer->body, json::Trailing::Ignore);
  if (!tokens) return failWrapped("decode token response", tokens.error());
  // An answer may decode well and still hold no access token. Failing here means a successful
  // result always has a non-empty one.
  if (tokens->AccessToken.empty()) return fail("token response missing access token");
  return tokens;
}

Result<http::Response> SSOClient::send(const Context& ctx, const http::Request& request) const {
  return exchangeCappingErrors(http_, ctx, request);
}

}  // namespace tavonix::api
