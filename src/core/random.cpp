#include "core/random.hpp"

#include <sys/random.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace tavonix {

Result<std::string> randomBytes(std::size_t count) {
  if (count > INT_MAX) return fail("random source: request too large");
  std::string bytes(count, '\0');
  for (std::size_t filled = 0; filled < count;) {
    // The system's pool may hand out less than asked for, and a signal may
    // interrupt the call; both just go on.
    const ssize_t got = ::getrandom(bytes.data() + filled, count - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(std::string("random source: ") + std::strerror(errno));
    }
    filled += static_cast<std::size_t>(got);
  }
  return bytes;
}

}  // namespace tavonix
