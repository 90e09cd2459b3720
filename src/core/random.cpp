#include "core/random.hpp"

#include <openssl/err.h>
#include <openssl/rand.h>

#include <climits>

namespace tavonix {

Result<std::string> randomBytes(std::size_t count) {
  if (count > INT_MAX) return fail("random source: request too large");
  std::string bytes(count, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
    char reason[256] = {};
    ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
    return fail(std::string("random source: ") + reason);
  }
  return bytes;
}

}  // namespace tavonix
