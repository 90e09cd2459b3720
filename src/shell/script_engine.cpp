#include "shell/script_engine.hpp"

#include <array>
#include <cstdlib>

#include "platform/process.hpp"

namespace tavonix::shell {

namespace {

struct Option {
  const char* name;
  const char* value;
};

// JavaScriptCore compiles a function to machine code once it has run about
// 500 times (with its optimising compiler at 1000); a page's start-up gets
// there in many functions that never run again, and their code and profiles
// stay: some 7 MiB at the sign-in window. At twenty thousand, hot code (a
// loop of the terminal, the editor or the charts) is still compiled within
// milliseconds, and start-up code stays interpreted.
constexpr std::array<Option, 4> options{{
    {"JSC_thresholdForJITAfterWarmUp", "20000"},
    {"JSC_thresholdForJITSoon", "20000"},
    {"JSC_thresholdForOptimizeAfterWarmUp", "40000"},
    {"JSC_thresholdForOptimizeSoon", "40000"},
}};

}  // namespace

void tuneScriptEngine() {
  for (const Option& option : options) {
    if (getenv(option.name) != nullptr) continue;
    setenv(option.name, option.value, 1);
    // For this client's web processes, not for a browser it opens.
    platform::keepFromStartedPrograms(option.name);
  }
}

}  // namespace tavonix::shell
