#pragma once

#include <string>

#include "core/error.hpp"

namespace tavonix::api {

// "tavonix-" and 32 lower-case hex digits from 16 secure random bytes; fails
// with exactly "IDEMPOTENCY_KEY_GENERATION_FAILED".
Result<std::string> newIdempotencyKey();

// The key for the given random bytes, or the failure when there are none.
Result<std::string> idempotencyKeyFrom(const Result<std::string>& randomBytes);

}  // namespace tavonix::api
