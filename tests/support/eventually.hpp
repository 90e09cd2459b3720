#pragma once

#include <chrono>
#include <functional>

namespace tavonix::testing {

// Polls cond until it holds; false when it never did within the limit. The
// limit is generous: it only bounds how long a failing test waits.
bool eventually(const std::function<bool()>& cond,
                std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace tavonix::testing
