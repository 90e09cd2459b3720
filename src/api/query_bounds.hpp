#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace tavonix::api {

// A count parameter as sent: held to the range the endpoint accepts, so a
// caller's zero, negative or huge value still makes a valid request.
inline std::string boundedParam(std::int64_t value, std::int64_t low, std::int64_t high) {
  return std::to_string(std::clamp(value, low, high));
}

}  // namespace tavonix::api
