#include "core/log.hpp"

#include <unistd.h>

#include <ctime>
#include <string>

namespace tavonix {

void logLine(std::string_view line) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S ", &local);
  std::string text(stamp, length);
  text += line;
  text += '\n';
  // One write call, so that lines from different threads stay whole.
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

}  // namespace tavonix
