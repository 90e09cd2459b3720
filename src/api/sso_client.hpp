#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/context.hpp"
#include "core/error.hpp"
#include "core/http/http_client.hpp"
#include "models/session.hpp"
#include "tavonix/build_config.hpp"

namespace tavonix::api {

// The public client identifier of the desktop client at the sign-in service.
inline constexpr std::string_view ssoClientID = "halvenkor-tavonix";

// The sign-in service (OAuth 2.0 authorisation code with PKCE S256).
// Immutable and safe for concurrent use; its own HTTP client limits every
// exchange to 20 seconds. Error texts never carry tokens, codes or verifiers.
class SSOClient {
 public:
  explicit SSOClient(std::string baseURL = std::string(build::ssoBaseURL));

  // The browser URL that starts a sign-in. device_name is sent only when it is
  // not blank, prompt=login only when promptLogin is set. Sends nothing.
  std::string AuthorizationURL(std::string_view redirectURI, std::string_view codeChallenge,
                               std::string_view state, std::string_view deviceName, bool promptLogin) const;

  // Token endpoint. Transport failures read "token request: …", an
  // undecodable answer "decode token response: …", an answer without access
  // token "token response missing access token"; other statuses give the
  // APIError of the answer.
  Result<models::TokenResponse> ExchangeCode(const Context& ctx, std::string_view code,
                                             std::string_view redirectURI, std::string_view codeVerifier,
                                             std::string_view deviceName) const;
  Result<models::TokenResponse> Refresh(const Context& ctx, std::string_view refreshToken) const;

  // Revokes a token; a blank one is no request and no error. Only 204 counts
  // as success.
  Status Revoke(const Context& ctx, std::string_view token) const;

  // The identity behind an access token.
  Result<models::UserInfo> UserInfo(const Context& ctx, std::string_view accessToken) const;

 private:
  Result<models::TokenResponse> tokenRequest(const Context& ctx,
                                             std::vector<std::pair<std::string, std::string>> form) const;
  // One exchange; only as much of a failure answer's body is read as its
  // error decoding looks at.
  Result<http::Response> send(const Context& ctx, const http::Request& request) const;

  std::string baseURL_;
  http::HttpClient http_;
};

}  // namespace tavonix::api
