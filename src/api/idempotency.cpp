/*
 * Builds idempotency keys by writing random bytes as hex behind a fixed prefix.
 */
#include "api/idempotency.hpp"

#include "core/random.hpp"

namespace tavonix::api {

Result<std::string> newIdempotencyKey() {
  return idempotencyKeyFrom(randomBytes(16));
}

Result<std::string> idempotencyKeyFrom(const Result<std::string>& randomBytes) {
  if (!randomBytes) return fail("IDEMPOTENCY_KEY_GENERATION_FAILED");
  constexpr std::string_view hex = "0123456789abcdef";
  std::string key = "tavonix-";
  // Unsigned bytes keep the table index within 0 to 15. The high half comes first, so 0x0A becomes
  // 0a.
  for (const unsigned char byte : *randomBytes) {
    key += hex[byte >> 4];
    key += hex[byte & 0x0F];
  }
  return key;
}

}  // namespace tavonix::api
