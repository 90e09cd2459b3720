#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavonix::http {

// What the checks on outside URLs look at.
struct URLParts {
  std::string scheme;  // lower case
  std::string host;    // empty when the URL has none
  // A user name (an empty one too) or a password before the host.
  bool userInfo = false;
  std::string port;  // as written; empty when the URL names none
  std::string path;  // escaped, dot segments removed; "/" at least
  std::string unescapedPath;
  bool query = false;     // a "?" (an empty query too)
  bool fragment = false;  // a "#" (an empty fragment too)

  // The host with ":" and the port when one is written: "127.0.0.1:47812".
  std::string hostAndPort() const { return port.empty() ? host : host + ":" + port; }
};

// The parts of an absolute URL, or nothing when it does not parse. With
// anyScheme, schemes other than the web's are accepted and need no host
// ("minecraft://?…"); no default scheme is ever guessed.
std::optional<URLParts> parseURL(const std::string& url, bool anyScheme = false);

// reference (absolute, or relative such as a Location header's value) read
// against the absolute URL base; nothing when either does not parse.
std::optional<std::string> resolveURL(const std::string& base, const std::string& reference);

// The trimmed text is an https URL (scheme in any letter case) with a host
// and without user information.
bool validHTTPSURL(std::string_view text);

}  // namespace tavonix::http
