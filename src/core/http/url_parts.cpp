#include "core/http/url_parts.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cstddef>
#include <memory>

#include "core/text.hpp"

namespace tavonix::http {
namespace {

struct URLCleanup {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// The part's text, or nothing when the URL lacks it.
std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned int flags = 0) {
  char* value = nullptr;
  const CURLUcode code = curl_url_get(url, which, &value, flags);
  if (code != CURLUE_OK) {
    curl_free(value);
    return std::nullopt;
  }
  std::string text = value == nullptr ? std::string() : std::string(value);
  curl_free(value);
  return text;
}

// RFC 3986: a letter, then letters, digits, "+", "-" or "."; curl takes
// more than that for a scheme it does not know.
bool validScheme(std::string_view scheme) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (scheme.empty() || !letter(scheme.front())) return false;
  return std::ranges::all_of(scheme, [&](char c) {
    return letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  });
}

}  // namespace

std::optional<URLParts> parseURL(const std::string& url, bool anyScheme) {
  const std::unique_ptr<CURLU, URLCleanup> handle(curl_url());
  if (!handle) return std::nullopt;
  const unsigned int flags =
      anyScheme ? CURLU_NON_SUPPORT_SCHEME | CURLU_NO_AUTHORITY | CURLU_ALLOW_SPACE : 0;
  if (curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), flags) != CURLUE_OK) return std::nullopt;
  const auto scheme = part(handle.get(), CURLUPART_SCHEME);
  if (!scheme || !validScheme(*scheme)) return std::nullopt;
  URLParts parts;
  parts.scheme = asciiLower(*scheme);
  parts.host = part(handle.get(), CURLUPART_HOST).value_or("");
  parts.userInfo = part(handle.get(), CURLUPART_USER) || part(handle.get(), CURLUPART_PASSWORD);
  parts.port = part(handle.get(), CURLUPART_PORT).value_or("");
  parts.path = part(handle.get(), CURLUPART_PATH).value_or("");
  parts.unescapedPath = part(handle.get(), CURLUPART_PATH, CURLU_URLDECODE).value_or("");
  // curl keeps an empty query but drops an empty fragment; a "#" can only
  // start one.
  parts.query = part(handle.get(), CURLUPART_QUERY).has_value();
  parts.fragment = part(handle.get(), CURLUPART_FRAGMENT).has_value() || url.find('#') != std::string::npos;
  return parts;
}

std::optional<std::string> resolveURL(const std::string& base, const std::string& reference) {
  const std::unique_ptr<CURLU, URLCleanup> handle(curl_url());
  if (!handle) return std::nullopt;
  if (curl_url_set(handle.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) return std::nullopt;
  if (curl_url_set(handle.get(), CURLUPART_URL, reference.c_str(), 0) != CURLUE_OK) return std::nullopt;
  return part(handle.get(), CURLUPART_URL);
}

bool validHTTPSURL(std::string_view text) {
  const std::string_view trimmed = trimSpace(text);
  // curl reads "https:///host" and "https:/host" as having a host; a URL
  // with an empty authority has none.
  const std::size_t authority = trimmed.find("://");
  if (authority == std::string_view::npos || trimmed.substr(authority + 3).starts_with('/')) return false;
  const auto parts = parseURL(std::string(trimmed));
  return parts && parts->scheme == "https" && !parts->host.empty() && !parts->userInfo;
}

}  // namespace tavonix::http
