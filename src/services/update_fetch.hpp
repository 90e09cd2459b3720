#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/context.hpp"
#include "core/error.hpp"
#include "core/http/http_client.hpp"
#include "core/http/http_types.hpp"

namespace tavonix::services {

// The url is https (scheme in any letter case) and its host with any written
// port equals updateHost, ignoring letter case.
bool onUpdateHost(std::string_view updateHost, const std::string& url);

// GET requests to the update host whose redirects never leave it: a redirect
// is followed only to an https URL on the same host and port, and at most 4
// of them per fetch.
class UpdateFetcher {
 public:
  // options.followRedirects is ignored: redirects are followed here. An
  // exchange limit bounds the whole fetch, redirects included.
  UpdateFetcher(std::string updateHost, http::Options options);

  // Sends the request, follows redirects under the policy and hands the final
  // answer over as HttpClient::stream does. A refused redirect fails the
  // fetch with "GET <target>: UPDATE_TOO_MANY_REDIRECTS" or
  // "GET <target>: UPDATE_REDIRECT_HOST_REJECTED" (target without its query).
  Result<http::ResponseHead> get(const Context& ctx, const std::string& url, const http::Headers& headers,
                                 const http::BodySink& onBody, const http::HeadHandler& onHead = {}) const;

 private:
  std::string updateHost_;
  std::optional<std::chrono::milliseconds> fetchLimit_;
  http::HttpClient client_;
};

}  // namespace tavonix::services
