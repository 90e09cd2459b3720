/*
 * Drives HeapTrim with a counting callback in place of a real trim, and turns the main loop by
 * hand so its delay can run out between checks.
 */
#include "shell/heap_trim.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace tavonix::shell {
namespace {

using namespace std::chrono_literals;

// Runs the default main context for the given time.
void runFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    // Must not block: with no source pending, a blocking iteration could sleep past the end time.
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
}

TEST(HeapTrim, TrimsOnceTheCallsHaveBeenQuiet) {
  int trims = 0;
  HeapTrim trim(100ms, [&] { ++trims; });
  runFor(300ms);
  EXPECT_EQ(trims, 0) << "no call, no trim";

  trim.activity();
  trim.activity();
  EXPECT_EQ(trims, 0);
  runFor(400ms);
  EXPECT_EQ(trims, 1) << "one trim for a burst of calls";
  runFor(300ms);
  EXPECT_EQ(trims, 1) << "nothing more without calls";

  trim.activity();
  runFor(400ms);
  EXPECT_EQ(trims, 2);
}

TEST(HeapTrim, CallsComingOnPutTheTrimOff) {
  int trims = 0;
  HeapTrim trim(300ms, [&] { ++trims; });
  const auto end = std::chrono::steady_clock::now() + 900ms;
  while (std::chrono::steady_clock::now() < end) {
    // Calls come about every 10 ms for 900 ms, three times the quiet span, so a delay counted from
    // the first call would trim here.
    trim.activity();
    runFor(10ms);
  }
  EXPECT_EQ(trims, 0);
  runFor(700ms);
  EXPECT_EQ(trims, 1);
}

TEST(HeapTrim, GoneBeforeItsTimeTrimsNothing) {
  int trims = 0;
  {
    HeapTrim trim(50ms, [&] { ++trims; });
    trim.activity();
  }
  // Runs well past the 50 ms; the counter outlives the trimmer, so a late callback would still be
  // counted.
  runFor(200ms);
  EXPECT_EQ(trims, 0);
}

}  // namespace
}  // namespace tavonix::shell
