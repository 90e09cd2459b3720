#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/context.hpp"
#include "core/error.hpp"
#include "core/http/http_types.hpp"

namespace tavonix::http {

class ConnectionPool;

struct Options {
  // Covers connecting, sending, the response headers and the whole body.
  // nullopt leaves only the caller's context to bound an exchange.
  std::optional<std::chrono::milliseconds> exchangeLimit = std::chrono::seconds(20);
  // At most 10 redirects are followed; when off, a 3xx answer is returned as is.
  bool followRedirects = true;
  // CA bundle to trust instead of the system's; empty for the system's.
  std::string caFile;
  // Covers connecting, sending and receiving the answer's head; nullopt for
  // no limit of its own.
  std::optional<std::chrono::milliseconds> headLimit;
  // Once the head is in, the transfer ends when no body byte arrives for this
  // long; nullopt for no limit of its own.
  std::optional<std::chrono::milliseconds> stallLimit;
};

// Called once with the final answer's head, before any body bytes.
// Returning false stops the transfer.
using HeadHandler = std::function<bool(const ResponseHead&)>;
// Called with each piece of the body as it arrives. Returning false stops the
// transfer.
using BodySink = std::function<bool(std::string_view chunk)>;

// An HTTP/HTTPS client over libcurl. One object serves many threads at once
// and keeps finished connections for reuse. An exchange ends early when its
// context is cancelled or expires; its error then wraps the context's error.
// Error texts name the method and the URL without its query, never headers
// or bodies.
class HttpClient {
 public:
  explicit HttpClient(Options options = {});

  // A client with other options that shares this one's connections.
  HttpClient withOptions(Options options) const;

  // Sends the request and reads the whole answer into memory.
  Result<Response> exchange(const Context& ctx, const Request& request) const;

  // Sends the request and hands the answer over as it arrives. A handler that
  // stops the transfer is not an error: the head is returned as with a body
  // read to its end. onHead may be empty.
  Result<ResponseHead> stream(const Context& ctx, const Request& request, const BodySink& onBody,
                              const HeadHandler& onHead = {}) const;

 private:
  HttpClient(Options options, std::shared_ptr<ConnectionPool> pool);

  Options options_;
  std::shared_ptr<ConnectionPool> pool_;
};

}  // namespace tavonix::http
