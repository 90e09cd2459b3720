#include "core/http/http_types.hpp"

#include <algorithm>
#include <cctype>

namespace tavonix::http {

bool headerNameEquals(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::optional<std::string_view> ResponseHead::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (headerNameEquals(key, name)) return std::string_view(value);
  }
  return std::nullopt;
}

}  // namespace tavonix::http
