#include "core/http/http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "core/http/connection_pool.hpp"

namespace tavonix::http {

namespace {

using namespace std::chrono_literals;

// How often a running exchange looks at its context: cancellation has no
// callback, so this bounds how late an abort can come. Deadlines and limits
// are waited for exactly; a held-open stream wakes only this often at rest.
constexpr auto contextCheckInterval = 200ms;
constexpr long maxRedirects = 10;
const std::string noBody;

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

std::string_view trimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The query may carry search texts and other user input; errors leave it out.
std::string_view withoutQuery(std::string_view url) {
  return url.substr(0, url.find_first_of("?#"));
}

bool hasHeader(const Headers& headers, std::string_view name) {
  return std::ranges::any_of(headers,
                             [&](const auto& header) { return headerNameEquals(header.first, name); });
}

// State of one transfer, seen by curl's callbacks.
struct Transfer {
  const BodySink& onBody;
  const HeadHandler& onHead;
  bool followRedirects;
  ResponseHead head;
  bool locationSeen = false;
  bool headDelivered = false;
  bool stopped = false;
  // When the head or the latest body bytes arrived.
  Context::Clock::time_point lastArrival;

  bool deliverHead() {
    headDelivered = true;
    lastArrival = Context::Clock::now();
    if (onHead && !onHead(head)) stopped = true;
    return !stopped;
  }
};

std::size_t onHeaderLine(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (transfer.headDelivered) return length;  // trailers
  std::string_view line(data, length);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    transfer.head = {};
    transfer.locationSeen = false;
    const auto code = trimBlanks(line.substr(std::min(line.find(' '), line.size())));
    std::from_chars(code.data(), code.data() + code.size(), transfer.head.status);
    return length;
  }
  if (line.empty()) {
    // Interim answers and redirects that curl is about to follow are not the
    // answer the caller waits for.
    const int status = transfer.head.status;
    const bool interim =
        status < 200 || (transfer.followRedirects && status / 100 == 3 && transfer.locationSeen);
    if (interim) return length;
    return transfer.deliverHead() ? length : CURL_WRITEFUNC_ERROR;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return length;
  const auto name = line.substr(0, colon);
  if (headerNameEquals(name, "Location")) transfer.locationSeen = true;
  transfer.head.headers.emplace_back(std::string(name), std::string(trimBlanks(line.substr(colon + 1))));
  return length;
}

std::size_t onBodyBytes(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (!transfer.headDelivered && !transfer.deliverHead()) return CURL_WRITEFUNC_ERROR;
  transfer.lastArrival = Context::Clock::now();
  if (!transfer.onBody(std::string_view(data, size * count))) {
    transfer.stopped = true;
    return CURL_WRITEFUNC_ERROR;
  }
  return size * count;
}

// curl adds Accept, Content-Type (for bodies) and Expect on its own; a request
// carries only the headers its caller gave.
std::unique_ptr<curl_slist, ListCleanup> headerList(const Headers& headers) {
  std::unique_ptr<curl_slist, ListCleanup> list;
  auto append = [&](const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown == nullptr) return false;
    static_cast<void>(list.release());  // grown is the same list, or its first node
    list.reset(grown);
    return true;
  };
  for (const auto& [name, value] : headers) {
    if (!append(name + ": " + value)) return nullptr;
  }
  for (const char* name : {"Accept", "Content-Type", "Expect"}) {
    if (!hasHeader(headers, name) && !append(std::string(name) + ":")) return nullptr;
  }
  return list;
}

struct Outcome {
  bool contextEnded = false;
  CURLcode code = CURLE_OK;
  // Why a limit of the head or the body ended the transfer; empty otherwise.
  std::string limitReached;
};

std::string describe(std::chrono::milliseconds duration) {
  if (duration.count() % 1000 == 0) return std::to_string(duration.count() / 1000) + " s";
  return std::to_string(duration.count()) + " ms";
}

// Why the head or stall limit ends the transfer now; empty while neither does.
std::string reachedLimit(const Options& options, const Transfer& transfer,
                         Context::Clock::time_point started) {
  const auto now = Context::Clock::now();
  if (!transfer.headDelivered && options.headLimit && now - started >= *options.headLimit) {
    return "no answer within " + describe(*options.headLimit);
  }
  if (transfer.headDelivered && options.stallLimit && now - transfer.lastArrival >= *options.stallLimit) {
    return "no data received for " + describe(*options.stallLimit);
  }
  return {};
}

// How long until reachedLimit would report a limit, as things stand now.
Context::Clock::duration untilLimit(const Options& options, const Transfer& transfer,
                                    Context::Clock::time_point started) {
  const auto now = Context::Clock::now();
  if (!transfer.headDelivered && options.headLimit) return started + *options.headLimit - now;
  if (transfer.headDelivered && options.stallLimit) return transfer.lastArrival + *options.stallLimit - now;
  return Context::Clock::duration::max();
}

// Drives the transfer, looking at the context and the limits between waits.
Outcome perform(CURLM* multi, CURL* easy, const Context& ctx, const Options& options,
                const Transfer& transfer) {
  Outcome outcome;
  const auto started = Context::Clock::now();
  if (CURLMcode added = curl_multi_add_handle(multi, easy); added != CURLM_OK) {
    outcome.code = added == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
    return outcome;
  }
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      outcome.code = CURLE_FAILED_INIT;
      break;
    }
    int queued = 0;
    bool finished = false;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
        outcome.code = message->data.result;
        finished = true;
      }
    }
    if (finished) break;
    if (ctx.done()) {
      outcome.contextEnded = true;
      break;
    }
    outcome.limitReached = reachedLimit(options, transfer, started);
    if (!outcome.limitReached.empty()) break;
    const auto wait = std::min<Context::Clock::duration>(
        {contextCheckInterval, ctx.remaining(), untilLimit(options, transfer, started)});
    const auto waitMs = std::max<long long>(1, std::chrono::ceil<std::chrono::milliseconds>(wait).count());
    curl_multi_poll(multi, nullptr, 0, static_cast<int>(waitMs), nullptr);
  }
  curl_multi_remove_handle(multi, easy);
  return outcome;
}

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
  const auto failure = [&](const char* reason) { return fail(what + ": " + reason); };

  std::unique_ptr<CURL, EasyCleanup> easy(curl_easy_init());
  auto headers = headerList(request.headers);
  auto multi = pool_->acquire();
  if (!easy || !headers || !multi) return failure(curl_easy_strerror(CURLE_OUT_OF_MEMORY));

  Transfer transfer{onBody, onHead, options_.followRedirects, {}};
  char errorText[CURL_ERROR_SIZE] = {};
  CURL* handle = easy.get();
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, options_.followRedirects ? 1L : 0L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, maxRedirects);
  if (options_.exchangeLimit) {
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.exchangeLimit->count()));
  }
  if (!options_.caFile.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, options_.caFile.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeaderLine);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBodyBytes);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);

  // POST goes without a custom method so that curl turns it into GET on a
  // 301/302/303 redirect, as browsers and other clients do.
  const std::string& method = request.method;
  if (method != "GET" && method != "POST") curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method.c_str());
  if (request.body || method == "POST" || method == "PUT" || method == "PATCH") {
    // Never a null pointer: curl would then read the body from standard input.
    const std::string& body = request.body ? *request.body : noBody;
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str());
  }

  const Outcome outcome = perform(multi.get(), handle, ctx, options_, transfer);
  pool_->release(std::move(multi));

  const bool stoppedByCaller = transfer.stopped && outcome.code == CURLE_WRITE_ERROR;
  const bool interrupted = outcome.contextEnded || !outcome.limitReached.empty();
  if (!interrupted && (outcome.code == CURLE_OK || stoppedByCaller)) {
    if (!transfer.headDelivered) transfer.deliverHead();
    return std::move(transfer.head);
  }
  if (auto ended = ctx.err()) return failWrapped(what, *ended);
  if (!outcome.limitReached.empty()) return failure(outcome.limitReached.c_str());
  return failure(errorText[0] != '\0' ? errorText : curl_easy_strerror(outcome.code));
}

}  // namespace tavonix::http
