/*
 * Checks the RFC 3339 formatters in UTC and in local time, with and without a fraction. Moments
 * are built from Unix seconds by a small helper, and the local zone is set through the TZ
 * variable. TZ belongs to the whole process, so a test that changes it holds a guard object until
 * its last formatting call is done.
 */
#include "core/time.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavonix {
namespace {

using namespace std::chrono;

// 2026-12-14T05:46:29Z
constexpr std::int64_t kMoment = 1797227189;

system_clock::time_point at(std::int64_t seconds, std::int64_t nanos = 0) {
  // The clock's own tick may be coarser than a nanosecond, hence the explicit cast.
  return system_clock::time_point(duration_cast<system_clock::duration>(seconds * 1s + nanoseconds(nanos)));
}

// Sets TZ for one test (POSIX rules, so no zoneinfo files are needed) and
// puts the previous value back.
class ScopedTZ {
 public:
  explicit ScopedTZ(const char* value) {
    // The value is copied because the setenv below may invalidate the pointer. An unset TZ leaves
    // old_ empty, so the destructor can unset it again.
    if (const char* old = getenv("TZ")) old_ = old;
    setenv("TZ", value, 1);
    tzset();
  }
  ~ScopedTZ() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(TimeTest, UTCWholeSeconds) {
  EXPECT_EQ(formatRFC3339UTC(at(kMoment)), "2026-12-14T05:46:29Z");
  EXPECT_EQ(formatRFC3339UTC(at(kMoment, 999'999'999)), "2026-12-14T05:46:29Z");  // truncated, not rounded
  EXPECT_EQ(formatRFC3339UTC(at(0)), "1970-01-01T00:00:00Z");
  EXPECT_EQ(formatRFC3339UTC(at(951782400)), "2000-02-29T00:00:00Z");
  // Half a second before the epoch belongs to the second that began at 23:59:59; cutting toward
  // zero would give 1970.
  EXPECT_EQ(formatRFC3339UTC(at(-1, 500'000'000)), "1969-12-31T23:59:59Z");
}

TEST(TimeTest, UTCIgnoresTheLocalZone) {
  ScopedTZ tz("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(formatRFC3339UTC(at(kMoment)), "2026-12-14T05:46:29Z");
}

TEST(TimeTest, UTCWithFraction) {
  EXPECT_EQ(formatRFC3339NanoUTC(at(kMoment)), "2026-12-14T05:46:29Z");
  EXPECT_EQ(formatRFC3339NanoUTC(at(kMoment, 500'000'000)), "2026-12-14T05:46:29.5Z");
  EXPECT_EQ(formatRFC3339NanoUTC(at(kMoment, 123'456'789)), "2026-12-14T05:46:29.123456789Z");
  EXPECT_EQ(formatRFC3339NanoUTC(at(kMoment, 1'000)), "2026-12-14T05:46:29.000001Z");
  EXPECT_EQ(formatRFC3339NanoUTC(at(-1, 250'000'000)), "1969-12-31T23:59:59.25Z");
}

TEST(TimeTest, LocalWithOffset) {
  struct Row {
    const char* tz;
    std::int64_t seconds;
    const char* want;
  };
  // POSIX counts offsets west of Greenwich as positive, so the signs are reversed in the output:
  // CET-1 gives +01:00 and EST5 gives -05:00.
  const Row rows[] = {
      {"CET-1CEST,M3.5.0,M10.5.0/3", kMoment, "2026-12-14T06:46:29+01:00"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", 1781502389, "2026-06-15T07:46:29+02:00"},  // summer time
      {"EST5EDT,M3.2.0,M11.1.0", kMoment, "2026-12-14T00:46:29-05:00"},
      {"<+0530>-5:30", kMoment, "2026-12-14T11:16:29+05:30"},
      {"<-0930>9:30", kMoment, "2026-12-13T20:16:29-09:30"},
      {"UTC0", kMoment, "2026-12-14T05:46:29Z"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tz);
    // The guard lives for one row, so TZ is restored before the next row sets its own.
    ScopedTZ tz(row.tz);
    EXPECT_EQ(formatRFC3339Local(at(row.seconds, 750'000'000)), row.want);
  }
}

TEST(TimeTest, LocalFollowsAChangedTZ) {
  ScopedTZ first("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(formatRFC3339Local(at(kMoment)), "2026-12-14T06:46:29+01:00");
  // No tzset follows, so the formatter itself has to notice the new zone.
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);  // restored by `first`
  EXPECT_EQ(formatRFC3339Local(at(kMoment)), "2026-12-14T00:46:29-05:00");
}

TEST(TimeTest, ConcurrentFormatting) {
  ScopedTZ tz("CET-1CEST,M3.5.0,M10.5.0/3");
  std::vector<std::thread> threads;
  // Each thread writes only its own counter, and the counters are read after the joins, so no lock
  // is needed.
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < 2000; ++i) {
        // Even threads format kMoment, odd ones the same time a day later, so a result buffer
        // shared between threads would show up as the wrong date.
        const std::int64_t s = kMoment + (t % 2 == 0 ? 0 : 86400);
        const std::string want = t % 2 == 0 ? "2026-12-14T06:46:29+01:00" : "2026-12-15T06:46:29+01:00";
        const std::string wantUTC = t % 2 == 0 ? "2026-12-14T05:46:29Z" : "2026-12-15T05:46:29Z";
        if (formatRFC3339Local(at(s)) != want || formatRFC3339UTC(at(s)) != wantUTC) ++failures[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace
}  // namespace tavonix
