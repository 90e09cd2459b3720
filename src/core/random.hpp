#pragma once

#include <cstddef>
#include <string>

#include "core/error.hpp"

namespace tavonix {

// Bytes from the operating system's cryptographically secure random source.
Result<std::string> randomBytes(std::size_t count);

}  // namespace tavonix
