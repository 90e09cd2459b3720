#include "services/update_version.hpp"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "core/text.hpp"

namespace tavonix::services {
namespace {

std::vector<std::string_view> splitDots(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto dot = text.find('.');
    parts.push_back(text.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    text.remove_prefix(dot + 1);
  }
}

std::optional<std::int64_t> coreNumber(std::string_view text) {
  if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  if (!std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A decimal integer with an optional sign that fits 64 bits.
std::optional<std::int64_t> identifierNumber(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int compareBytes(std::string_view a, std::string_view b) {
  const int order = a.compare(b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int compareNumbers(std::int64_t a, std::int64_t b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

std::optional<Semver> parseSemver(std::string_view text) {
  if (text.starts_with('v')) text.remove_prefix(1);
  if (text.starts_with('V')) text.remove_prefix(1);
  text = trimSpace(text);
  if (text.empty()) return std::nullopt;
  text = text.substr(0, text.find('+'));

  Semver version;
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    const std::string_view prerelease = text.substr(dash + 1);
    if (prerelease.empty()) return std::nullopt;
    for (const std::string_view identifier : splitDots(prerelease)) {
      if (identifier.empty()) return std::nullopt;
      version.prerelease.emplace_back(identifier);
    }
    text = text.substr(0, dash);
  }

  const auto core = splitDots(text);
  if (core.size() != 3) return std::nullopt;
  const auto major = coreNumber(core[0]);
  const auto minor = coreNumber(core[1]);
  const auto patch = coreNumber(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

int compareSemver(std::string_view a, std::string_view b) {
  const auto left = parseSemver(a);
  const auto right = parseSemver(b);
  if (!left || !right) return compareBytes(a, b);

  if (left->major != right->major) return compareNumbers(left->major, right->major);
  if (left->minor != right->minor) return compareNumbers(left->minor, right->minor);
  if (left->patch != right->patch) return compareNumbers(left->patch, right->patch);

  const auto& x = left->prerelease;
  const auto& y = right->prerelease;
  if (x.empty() || y.empty()) return x.empty() == y.empty() ? 0 : (x.empty() ? 1 : -1);
  for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
    const auto xn = identifierNumber(x[i]);
    const auto yn = identifierNumber(y[i]);
    int order = 0;
    if (xn && yn) {
      order = compareNumbers(*xn, *yn);
    } else if (xn) {
      order = -1;
    } else if (yn) {
      order = 1;
    } else {
      order = compareBytes(x[i], y[i]);
    }
    if (order != 0) return order;
  }
  return compareNumbers(static_cast<std::int64_t>(x.size()), static_cast<std::int64_t>(y.size()));
}

}  // namespace tavonix::services
