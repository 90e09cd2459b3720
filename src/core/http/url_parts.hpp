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
};

// The parts of an absolute URL, or nothing when it does not parse. With
// anyScheme, schemes other than the web's are accepted and need no host
// ("minecraft://?…"); no default scheme is ever guessed.
std::optional<URLParts> parseURL(const std::string& url, bool anyScheme = false);

// The trimmed text is an https URL (scheme in any letter case) with a host
// and without user information.
bool validHTTPSURL(std::string_view text);

}  // namespace tavonix::http
