#include "services/update_fetch.hpp"

#include <utility>

#include "core/http/url_parts.hpp"
#include "core/text.hpp"

namespace tavonix::services {
namespace {

// Every request of one fetch counts, the first included: at most 4 redirects.
constexpr int requestLimit = 5;

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string withoutQuery(std::string_view url) {
  return std::string(url.substr(0, url.find_first_of("?#")));
}

}  // namespace

bool onUpdateHost(std::string_view updateHost, const std::string& url) {
  const auto parts = http::parseURL(url);
  return parts && parts->scheme == "https" && asciiLower(parts->hostAndPort()) == asciiLower(updateHost);
}

UpdateFetcher::UpdateFetcher(std::string updateHost, http::Options options)
    : updateHost_(std::move(updateHost)), fetchLimit_(options.exchangeLimit), client_([&] {
        options.followRedirects = false;
        return http::HttpClient(std::move(options));
      }()) {}

Result<http::ResponseHead> UpdateFetcher::get(const Context& call, const std::string& url,
                                              const http::Headers& headers, const http::BodySink& onBody,
                                              const http::HeadHandler& onHead) const {
  const Context ctx = fetchLimit_ ? call.withTimeout(*fetchLimit_) : call;
  std::string current = url;
  for (int requests = 1;; ++requests) {
    // A redirect's head is kept here and its body dropped; any other answer
    // goes to the caller.
    std::optional<std::string> location;
    auto head = client_.stream(
        ctx, http::Request{.method = "GET", .url = current, .headers = headers},
        [&](std::string_view chunk) { return location ? false : onBody(chunk); },
        [&](const http::ResponseHead& answer) {
          if (const auto target = answer.header("Location"); target && isRedirect(answer.status)) {
            location = std::string(*target);
            return false;
          }
          return onHead ? onHead(answer) : true;
        });
    if (!head || !location) return head;

    const auto next = http::resolveURL(current, *location);
    if (!next) return fail("GET " + withoutQuery(current) + ": redirect to an unreadable location");
    if (requests >= requestLimit) {
      return failWrapped("GET " + withoutQuery(*next), Error::code("UPDATE_TOO_MANY_REDIRECTS"));
    }
    if (!onUpdateHost(updateHost_, *next)) {
      return failWrapped("GET " + withoutQuery(*next), Error::code("UPDATE_REDIRECT_HOST_REJECTED"));
    }
    current = *next;
  }
}

}  // namespace tavonix::services
