#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavonix::services {

// A client version: major.minor.patch with optional pre-release identifiers;
// build metadata is dropped.
struct Semver {
  std::int64_t major = 0;
  std::int64_t minor = 0;
  std::int64_t patch = 0;
  std::vector<std::string> prerelease;
};

// Accepts a leading "v", "V" or "vV" and surrounding white space. The core
// numbers must be plain decimals without leading zeros; pre-release
// identifiers must not be empty, their characters are not checked.
std::optional<Semver> parseSemver(std::string_view text);

// -1, 0 or 1 as a orders before, equal to or after b. A release follows its
// pre-releases; numeric identifiers order numerically and before
// alphanumeric ones. When either text is no version, the texts are compared
// byte by byte.
int compareSemver(std::string_view a, std::string_view b);

}  // namespace tavonix::services
