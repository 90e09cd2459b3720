#include "core/http/http_client.hpp"

#include <libsoup/soup.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/http/connection_pool.hpp"

namespace tavonix::http {

namespace {

using namespace std::chrono_literals;
using Clock = Context::Clock;

constexpr int maxRedirects = 10;
// Large enough that a fast download costs few calls into the sink; a read
// returns whatever has arrived, so a stream's events are not held back.
constexpr std::size_t chunkSize = 64 * 1024;
// The watchdog of an exchange without deadlines or limits still wakes this
// often, only to go back to sleep.
constexpr auto restingWake = 1h;
const std::string noBody;
// libsoup's flags for http URLs, as a C++ value of the enum.
constexpr auto webURIFlags = static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS);

template <class T>
struct Unref {
  void operator()(T* object) const { g_object_unref(object); }
};
template <class T>
using Owned = std::unique_ptr<T, Unref<T>>;

struct URIUnref {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};
using URI = std::unique_ptr<GUri, URIUnref>;

// The query may carry search texts and other user input; errors leave it out.
std::string_view withoutQuery(std::string_view url) {
  return url.substr(0, url.find_first_of("?#"));
}

std::string describe(std::chrono::milliseconds duration) {
  if (duration.count() % 1000 == 0) return std::to_string(duration.count() / 1000) + " s";
  return std::to_string(duration.count()) + " ms";
}

std::unexpected<Error> failWith(GError* error) {
  std::string reason = error != nullptr ? error->message : "unknown failure";
  if (error != nullptr) g_error_free(error);
  return fail(std::move(reason));
}

bool webScheme(GUri* uri) {
  const char* scheme = g_uri_get_scheme(uri);
  return scheme != nullptr && (std::string_view(scheme) == "http" || std::string_view(scheme) == "https");
}

int standardPort(GUri* uri) {
  return std::string_view(g_uri_get_scheme(uri)) == "https" ? 443 : 80;
}

int effectivePort(GUri* uri) {
  const int port = g_uri_get_port(uri);
  return port < 0 ? standardPort(uri) : port;
}

bool sameOrigin(GUri* a, GUri* b) {
  return std::string_view(g_uri_get_scheme(a)) == g_uri_get_scheme(b) &&
         g_ascii_strcasecmp(g_uri_get_host(a), g_uri_get_host(b)) == 0 &&
         effectivePort(a) == effectivePort(b);
}

// The Host header as the request line's target needs it: the port only when
// it is not the scheme's.
std::string hostHeader(GUri* uri) {
  std::string host = g_uri_get_host(uri);
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  const int port = effectivePort(uri);
  return port == standardPort(uri) ? host : host + ":" + std::to_string(port);
}

// libsoup adds "Connection: Keep-Alive" to every HTTP/1 request just before
// it starts; HTTP/1.1 keeps connections open anyway, and a request carries
// only the headers its caller gave.
void dropAddedConnectionHeader(SoupMessage* message, gpointer) {
  soup_message_headers_remove(soup_message_get_request_headers(message), "Connection");
}

// Redirects that are followed when they name a Location.
bool followable(int status) {
  return status == 300 || status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Watches one exchange from a thread of its own and cancels it when the
// caller's context ends or a limit of the exchange is reached. There is no
// callback for either: the context's cancellation wakes the watch at once,
// deadlines and limits are slept for exactly.
class Watchdog {
 public:
  Watchdog(const Context& ctx, const Options& options, GCancellable* cancellable)
      : options_(options), cancellable_(cancellable), started_(Clock::now()) {
    auto [watched, stop] = ctx.withCancel();
    stop_ = std::move(stop);
    thread_ = std::thread([this, watch = std::move(watched)] { run(watch); });
  }
  ~Watchdog() { finish(); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void headArrived() {
    std::lock_guard lock(mu_);
    headDelivered_ = true;
    lastArrival_ = Clock::now();
  }

  void bodyArrived() {
    std::lock_guard lock(mu_);
    lastArrival_ = Clock::now();
  }

  // Ends the watch; from then on limitReached is settled.
  void finish() {
    {
      std::lock_guard lock(mu_);
      finished_ = true;
    }
    stop_();
    if (thread_.joinable()) thread_.join();
  }

  // Why a limit ended the exchange; empty when none did.
  const std::string& limitReached() const { return limit_; }

 private:
  void run(const Context& watch) {
    for (;;) {
      Clock::duration wait{};
      {
        std::lock_guard lock(mu_);
        if (finished_) return;
        const auto now = Clock::now();
        limit_ = reached(now);
        if (!limit_.empty()) break;
        wait = std::min<Clock::duration>(untilLimit(now), restingWake);
      }
      if (!watch.sleepFor(wait)) {
        std::lock_guard lock(mu_);
        if (finished_) return;
        break;  // the caller's context ended
      }
    }
    g_cancellable_cancel(cancellable_);
  }

  std::string reached(Clock::time_point now) const {
    if (options_.exchangeLimit && now - started_ >= *options_.exchangeLimit) {
      return "timed out after " + describe(*options_.exchangeLimit);
    }
    if (!headDelivered_ && options_.headLimit && now - started_ >= *options_.headLimit) {
      return "no answer within " + describe(*options_.headLimit);
    }
    if (headDelivered_ && options_.stallLimit && now - lastArrival_ >= *options_.stallLimit) {
      return "no data received for " + describe(*options_.stallLimit);
    }
    return {};
  }

  Clock::duration untilLimit(Clock::time_point now) const {
    auto until = Clock::duration::max();
    if (options_.exchangeLimit)
      until = std::min<Clock::duration>(until, started_ + *options_.exchangeLimit - now);
    if (!headDelivered_ && options_.headLimit) {
      until = std::min<Clock::duration>(until, started_ + *options_.headLimit - now);
    }
    if (headDelivered_ && options_.stallLimit) {
      until = std::min<Clock::duration>(until, lastArrival_ + *options_.stallLimit - now);
    }
    return until;
  }

  const Options& options_;
  GCancellable* cancellable_;
  const Clock::time_point started_;
  Context::CancelFunc stop_;
  std::thread thread_;
  std::mutex mu_;
  bool finished_ = false;
  bool headDelivered_ = false;
  Clock::time_point lastArrival_;
  std::string limit_;
};

// One exchange: its requests (the first and any redirects followed) and the
// final answer's body.
class Transfer {
 public:
  Transfer(SoupSession* session, const Request& request, const Options& options, Watchdog& watchdog,
           GCancellable* cancellable)
      : session_(session),
        request_(request),
        options_(options),
        watchdog_(watchdog),
        cancellable_(cancellable),
        method_(request.method),
        headers_(request.headers),
        withBody_(request.body || method_ == "POST" || method_ == "PUT" || method_ == "PATCH") {}

  // Errors carry only the reason; the caller names the exchange.
  Result<ResponseHead> run(GUri* first, const BodySink& onBody, const HeadHandler& onHead) {
    URI uri(g_uri_ref(first));
    for (int redirects = 0;; ++redirects) {
      Owned<SoupMessage> message(newMessage(uri.get()));
      GError* error = nullptr;
      Owned<GInputStream> body(soup_session_send(session_, message.get(), cancellable_, &error));
      if (!body) return failWith(error);
      ResponseHead head = headOf(message.get());
      const auto location = head.header("Location");
      if (!options_.followRedirects || !followable(head.status) || !location) {
        return deliver(std::move(head), body.get(), onBody, onHead);
      }
      if (redirects == maxRedirects) return fail("more than " + std::to_string(maxRedirects) + " redirects");
      URI next(g_uri_parse_relative(uri.get(), std::string(*location).c_str(), webURIFlags, nullptr));
      if (!next || !webScheme(next.get()) || g_uri_get_host(next.get()) == nullptr) {
        return fail("redirect to an unusable location");
      }
      // Read to its end so that the connection serves the next request.
      if (auto drained = drain(body.get()); !drained) return fail(drained.error());
      // Credentials stay with the origin they were meant for.
      if (!sameOrigin(uri.get(), next.get())) {
        std::erase_if(headers_, [](const auto& header) {
          return headerNameEquals(header.first, "Authorization") || headerNameEquals(header.first, "Cookie");
        });
      }
      // As browsers and other clients do.
      if (method_ == "POST" && head.status >= 301 && head.status <= 303) {
        method_ = "GET";
        withBody_ = false;
      }
      uri = std::move(next);
    }
  }

 private:
  SoupMessage* newMessage(GUri* uri) const {
    SoupMessage* message = soup_message_new_from_uri(method_.c_str(), uri);
    soup_message_add_flags(message, SOUP_MESSAGE_NO_REDIRECT);
    SoupMessageHeaders* out = soup_message_get_request_headers(message);
    // Given first, so that it goes first, as other clients send it.
    soup_message_headers_append(out, "Host", hostHeader(uri).c_str());
    bool connectionGiven = false;
    for (const auto& [name, value] : headers_) {
      soup_message_headers_append(out, name.c_str(), value.c_str());
      connectionGiven = connectionGiven || headerNameEquals(name, "Connection");
    }
    if (!connectionGiven)
      g_signal_connect(message, "starting", G_CALLBACK(dropAddedConnectionHeader), nullptr);
    if (withBody_) {
      // Without a content type of its own: the caller's Content-Type header,
      // if any, stays as given.
      const std::string& body = request_.body ? *request_.body : noBody;
      GBytes* bytes = g_bytes_new(body.data(), body.size());
      soup_message_set_request_body_from_bytes(message, nullptr, bytes);
      g_bytes_unref(bytes);
    }
    return message;
  }

  static ResponseHead headOf(SoupMessage* message) {
    ResponseHead head;
    head.status = static_cast<int>(soup_message_get_status(message));
    SoupMessageHeadersIter iter;
    soup_message_headers_iter_init(&iter, soup_message_get_response_headers(message));
    const char* name = nullptr;
    const char* value = nullptr;
    while (soup_message_headers_iter_next(&iter, &name, &value)) head.headers.emplace_back(name, value);
    return head;
  }

  Status drain(GInputStream* body) {
    std::vector<char> buffer(chunkSize);
    for (;;) {
      GError* error = nullptr;
      const gssize read = g_input_stream_read(body, buffer.data(), buffer.size(), cancellable_, &error);
      if (read < 0) return failWith(error);
      if (read == 0) return {};
    }
  }

  Result<ResponseHead> deliver(ResponseHead head, GInputStream* body, const BodySink& onBody,
                               const HeadHandler& onHead) {
    watchdog_.headArrived();
    if (onHead && !onHead(head)) return stop(body, std::move(head));
    std::vector<char> buffer(chunkSize);
    for (;;) {
      GError* error = nullptr;
      const gssize read = g_input_stream_read(body, buffer.data(), buffer.size(), cancellable_, &error);
      if (read < 0) return failWith(error);
      if (read == 0) break;
      watchdog_.bodyArrived();
      if (!onBody(std::string_view(buffer.data(), static_cast<std::size_t>(read))))
        return stop(body, std::move(head));
    }
    g_input_stream_close(body, nullptr, nullptr);
    return head;
  }

  // Closing a body that is not read to its end would read the rest first;
  // cancelled, the connection is dropped instead.
  ResponseHead stop(GInputStream* body, ResponseHead head) {
    g_cancellable_cancel(cancellable_);
    g_input_stream_close(body, nullptr, nullptr);
    return head;
  }

  SoupSession* session_;
  const Request& request_;
  const Options& options_;
  Watchdog& watchdog_;
  GCancellable* cancellable_;
  std::string method_;
  Headers headers_;
  bool withBody_;
};

}  // namespace

HttpClient::HttpClient(Options options)
    : HttpClient(std::move(options), std::make_shared<ConnectionPool>()) {}

HttpClient::HttpClient(Options options, std::shared_ptr<ConnectionPool> pool)
    : options_(std::move(options)), pool_(std::move(pool)) {}

HttpClient HttpClient::withOptions(Options options) const {
  return HttpClient(std::move(options), pool_);
}

Result<Response> HttpClient::exchange(const Context& ctx, const Request& request) const {
  Response response;
  auto head = stream(ctx, request, [&](std::string_view chunk) {
    response.body.append(chunk);
    return true;
  });
  if (!head) return fail(head.error());
  static_cast<ResponseHead&>(response) = std::move(*head);
  return response;
}

Result<ResponseHead> HttpClient::stream(const Context& ctx, const Request& request, const BodySink& onBody,
                                        const HeadHandler& onHead) const {
  const std::string what = request.method + " " + std::string(withoutQuery(request.url));
  if (auto ended = ctx.err()) return failWrapped(what, *ended);
  const auto failure = [&](std::string_view reason) { return fail(what + ": " + std::string(reason)); };

  const URI uri(g_uri_parse(request.url.c_str(), webURIFlags, nullptr));
  if (!uri) return failure("malformed URL");
  if (!webScheme(uri.get())) return failure("unsupported URL scheme");
  if (g_uri_get_host(uri.get()) == nullptr || *g_uri_get_host(uri.get()) == '\0') return failure("no host");
  auto session = pool_->session(options_.caFile);
  if (!session) return failure(session.error().text());

  const Owned<GCancellable> cancellable(g_cancellable_new());
  Watchdog watchdog(ctx, options_, cancellable.get());
  auto head =
      Transfer(*session, request, options_, watchdog, cancellable.get()).run(uri.get(), onBody, onHead);
  watchdog.finish();
  if (head) return head;
  if (auto ended = ctx.err()) return failWrapped(what, *ended);
  if (!watchdog.limitReached().empty()) return failure(watchdog.limitReached());
  return failure(head.error().text());
}

}  // namespace tavonix::http
