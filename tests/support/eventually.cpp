/*
 * Polls a condition against the monotonic clock, so changes to the wall clock do not alter the
 * wait.
 */
#include "support/eventually.hpp"

#include <thread>

namespace tavonix::testing {

bool eventually(const std::function<bool()>& cond, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!cond()) {
    // Checked only after cond failed, so even a zero limit tries once.
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace tavonix::testing
