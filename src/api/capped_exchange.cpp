/*
 * Runs one streamed request and gathers its head and body into a single response, choosing by
 * status how much body to keep.
 */
#include "api/capped_exchange.hpp"

#include <string_view>

#include "api/api_error.hpp"

namespace tavonix::api {

Result<http::Response> exchangeCappingErrors(const http::HttpClient& http, const Context& ctx,
                                             const http::Request& request) {
  http::Response answer;
  const auto onHead = [&](const http::ResponseHead& head) {
    static_cast<http::ResponseHead&>(answer) = head;
    return true;
  };
  const auto onBody = [&](std::string_view chunk) {
    if (answer.status / 100 == 2) {
      answer.body.append(chunk);
      return true;
    }
    // With 65,000 bytes held, a 1,000-byte chunk adds only 536; the limit is then reached and
    // false stops the transfer.
    answer.body.append(chunk.substr(0, errorBodyLimit - answer.body.size()));
    return answer.body.size() < errorBodyLimit;
  };
  auto head = http.stream(ctx, request, onBody, onHead);
  if (!head) return fail(head.error());
  return answer;
}

}  // namespace tavonix::api
