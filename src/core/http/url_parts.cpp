#include "core/http/url_parts.hpp"

#include <glib.h>

#include <algorithm>
#include <cstddef>
#include <memory>

#include "core/text.hpp"

namespace tavonix::http {
namespace {

struct URIUnref {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};
using URI = std::unique_ptr<GUri, URIUnref>;

// Escapes stay as written so that the path can be compared as sent.
constexpr GUriFlags parseFlags = G_URI_FLAGS_ENCODED;

// RFC 3986: a letter, then letters, digits, "+", "-" or ".".
bool validScheme(std::string_view scheme) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (scheme.empty() || !letter(scheme.front())) return false;
  return std::ranges::all_of(scheme, [&](char c) {
    return letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  });
}

// GUri escapes what it cannot take as written; an outside URL with control
// characters (or, unless allowed, spaces) is refused instead.
bool plainText(std::string_view url, bool allowSpace) {
  return std::ranges::none_of(
      url, [&](unsigned char c) { return c < 0x20 || c == 0x7f || (c == ' ' && !allowSpace); });
}

// A host name never holds these; an IPv6 literal was checked by GUri.
bool validHost(std::string_view host) {
  if (host.find(':') != std::string_view::npos) return true;
  return host.find_first_of(" \t/:#?!@{}[]\\$'\"^`*<>=;,+&()%") == std::string_view::npos;
}

URI parse(const std::string& url) {
  return URI(g_uri_parse(url.c_str(), parseFlags, nullptr));
}

// The unescaped text, or empty when it would hold control characters.
std::string unescaped(const std::string& escaped) {
  GBytes* bytes =
      g_uri_unescape_bytes(escaped.c_str(), static_cast<gssize>(escaped.size()), nullptr, nullptr);
  if (bytes == nullptr) return {};
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string text(data == nullptr ? "" : std::string(data, size));
  g_bytes_unref(bytes);
  if (std::ranges::any_of(text, [](unsigned char c) { return c < 0x20; })) return {};
  return text;
}

bool webScheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https";
}

}  // namespace

std::optional<URLParts> parseURL(const std::string& url, bool anyScheme) {
  if (!plainText(url, anyScheme)) return std::nullopt;
  const URI uri = parse(url);
  if (!uri) return std::nullopt;
  const char* scheme = g_uri_get_scheme(uri.get());
  if (scheme == nullptr || !validScheme(scheme)) return std::nullopt;
  URLParts parts;
  parts.scheme = asciiLower(scheme);
  const char* host = g_uri_get_host(uri.get());
  parts.host = host == nullptr ? "" : host;
  if (!validHost(parts.host)) return std::nullopt;
  if (!anyScheme && (!webScheme(parts.scheme) || parts.host.empty())) return std::nullopt;
  if (parts.host.find(':') != std::string::npos) parts.host = "[" + parts.host + "]";
  parts.userInfo = g_uri_get_userinfo(uri.get()) != nullptr;
  if (const int port = g_uri_get_port(uri.get()); port >= 0) parts.port = std::to_string(port);
  // One assignment: GCC 12 takes a second one for an overlapping copy.
  const char* path = g_uri_get_path(uri.get());
  parts.path = *path != '\0' ? path : "/";
  parts.unescapedPath = unescaped(parts.path);
  parts.query = g_uri_get_query(uri.get()) != nullptr;
  parts.fragment = g_uri_get_fragment(uri.get()) != nullptr;
  return parts;
}

std::optional<std::string> resolveURL(const std::string& base, const std::string& reference) {
  if (!parseURL(base) || !plainText(reference, false)) return std::nullopt;
  char* resolved = g_uri_resolve_relative(base.c_str(), reference.c_str(), parseFlags, nullptr);
  if (resolved == nullptr) return std::nullopt;
  std::string text(resolved);
  g_free(resolved);
  // Any scheme: where a redirect may lead is for its follower to judge.
  if (!parseURL(text, true)) return std::nullopt;
  return text;
}

bool validHTTPSURL(std::string_view text) {
  const std::string_view trimmed = trimSpace(text);
  // GUri reads "https:/host" as a URL without an authority; both it and an
  // empty authority ("https:///host") have no host.
  const std::size_t authority = trimmed.find("://");
  if (authority == std::string_view::npos || trimmed.substr(authority + 3).starts_with('/')) return false;
  const auto parts = parseURL(std::string(trimmed));
  return parts && parts->scheme == "https" && !parts->host.empty() && !parts->userInfo;
}

}  // namespace tavonix::http
