#pragma once

#include "core/context.hpp"
#include "core/error.hpp"
#include "core/http/http_client.hpp"

namespace tavonix::api {

// Sends the request and reads a success body in full, but only the first
// errorBodyLimit bytes of any other answer (that is all an error decoder
// reads), so a huge error page is not downloaded.
Result<http::Response> exchangeCappingErrors(const http::HttpClient& http, const Context& ctx,
                                             const http::Request& request);

}  // namespace tavonix::api
