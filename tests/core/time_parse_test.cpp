/*
 * Feeds timestamp texts to parseRFC3339 and compares the resulting moment, counted in nanoseconds
 * since the Unix epoch, with the expected count, or with no value where the text must be refused.
 * One table drives the test through a helper that turns both outcomes into one optional.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "core/time.hpp"

namespace tavonix {
namespace {

using namespace std::chrono;

std::optional<std::int64_t> unixNanos(const std::string& text) {
  const auto moment = parseRFC3339(text);
  if (!moment) return std::nullopt;
  // The tick of system_clock differs between standard libraries, so the count is brought to
  // nanoseconds first.
  return duration_cast<nanoseconds>(moment->time_since_epoch()).count();
}

TEST(RFC3339ParseTest, ReadsTimestampsWithTheirOffsets) {
  struct Case {
    std::string text;
    std::optional<std::int64_t> nanos;
  };
  constexpr std::int64_t moment = 1797227189;  // 2026-12-14T05:46:29Z
  // The products must fit 64 bits: the latest row, 9214646399 seconds, gives about 9.215e18, just
  // below the limit of about 9.223e18.
  constexpr std::int64_t second = 1'000'000'000;
  // Offsets are subtracted to reach UTC, so 06:46:29+01:00 and 23:46:29-06:00 of the day before
  // are the same moment. Digits after the ninth are dropped.
  const Case cases[] = {
      {"2026-12-14T05:46:29Z", moment * second},
      {"2026-12-14T06:46:29+01:00", moment * second},
      {"2026-12-13T23:46:29-06:00", moment * second},
      {"2026-12-14T05:46:29.5Z", moment * second + 500'000'000},
      {"2026-12-14T05:46:29.123456789123Z", moment * second + 123'456'789},
      {"1970-01-01T00:00:00Z", 0},
      {"2024-02-29T00:00:00Z", 1709164800 * second},
      {"", std::nullopt},
      {"2026-12-14", std::nullopt},
      {"2026-12-14T05:46:29", std::nullopt},
      {"2026-12-14 05:46:29Z", std::nullopt},
      {"2026-12-14t05:46:29Z", std::nullopt},
      {"2026-12-14T05:46:29z", std::nullopt},
      {"2026-12-14T05:46:29.Z", std::nullopt},
      {"2026-12-14T05:46:29+0100", std::nullopt},
      {"2026-12-14T05:46:29+24:00", std::nullopt},
      {"2026-12-14T05:46:29+01:60", std::nullopt},
      {"2026-12-14T05:46:60Z", std::nullopt},
      {"2026-12-14T24:00:00Z", std::nullopt},
      {"2026-02-29T00:00:00Z", std::nullopt},
      {"2026-13-01T00:00:00Z", std::nullopt},
      {"2026-00-01T00:00:00Z", std::nullopt},
      {"2026-12-14T05:46:29Z ", std::nullopt},
      {"26-12-14T05:46:29Z", std::nullopt},
      // The clock's nanoseconds reach from 1677 to 2262; beyond, no moment.
      {"1678-01-01T00:00:00Z", -9214560000 * second},
      {"2261-12-31T23:59:59.999999999Z", 9214646399 * second + 999'999'999},
      {"1013-12-01T10:00:00.123+01:00", std::nullopt},
      {"9999-12-31T23:59:59Z", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(unixNanos(c.text), c.nanos) << c.text;
}

}  // namespace
}  // namespace tavonix
