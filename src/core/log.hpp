#pragma once

#include <functional>
#include <string_view>

namespace tavonix {

// Where a line of the process log goes.
using LogFn = std::function<void(std::string_view line)>;

// Writes "<local date and time> <line>" to standard error, the date and time
// as 2026/05/01 14:03:07; one write per line, so concurrent lines never mix.
void logLine(std::string_view line);

}  // namespace tavonix
