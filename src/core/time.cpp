/*
 * Converts between system_clock moments and RFC 3339 text. Formatting floors a moment to whole
 * seconds with split, turns them into calendar fields with gmtime_r or localtime_r, prints these
 * through dateTime and adds the zone itself. Parsing eats a string_view from the front with digits
 * and literal, which advance it only on success, and gives nullopt at the first mismatch. The
 * range checks on date, time and clock come after the whole text has been read, before the value
 * is cast to the clock's unit.
 */
#include "core/time.hpp"

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tavonix {
namespace {

using std::chrono::system_clock;

// Whole seconds since the epoch (rounded toward the past, so moments before
// 1970 keep their calendar second) and the nanoseconds within that second.
struct Split {
  std::int64_t seconds;
  std::int64_t nanos;
};

Split split(system_clock::time_point moment) {
  const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
  std::int64_t seconds = since / 1'000'000'000;
  std::int64_t nanos = since % 1'000'000'000;
  // Division truncates toward zero, so a moment before 1970 leaves a negative remainder. Borrowing
  // one second brings nanos into 0 to 999,999,999: one nanosecond before the epoch splits into 0
  // and -1, then becomes second -1 with nanos 999,999,999.
  if (nanos < 0) {
    nanos += 1'000'000'000;
    seconds -= 1;
  }
  return {seconds, nanos};
}

std::string dateTime(const std::tm& tm) {
  char buffer[64];
  // tm_year counts from 1900 and tm_mon from 0, hence the shifts. No zone is written; each caller
  // appends its own.
  const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900,
                              tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::tm utc(std::int64_t seconds) {
  const time_t t = static_cast<time_t>(seconds);
  std::tm tm{};
  if (gmtime_r(&t, &tm) == nullptr) std::abort();  // only for years beyond int
  return tm;
}

// The next `count` characters as a decimal number, advancing text past them.
std::optional<int> digits(std::string_view& text, std::size_t count) {
  // Checked first so that text[i] stays in bounds below.
  if (text.size() < count) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  // Reached only when every character was a digit; a failed call leaves text untouched.
  text.remove_prefix(count);
  return value;
}

// Consumes c only on a match, so it also serves to probe for optional parts: parseRFC3339 tries
// '.' and 'Z' and carries on when they are not there.
bool literal(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::optional<system_clock::time_point> parseRFC3339(std::string_view text) {
  using namespace std::chrono;
  // Widths are fixed and the letters upper case: "2026-1-04" fails because the month needs two
  // digits, and a lower-case t or z is refused.
  const auto year = digits(text, 4);
  if (!year || !literal(text, '-')) return std::nullopt;
  const auto month = digits(text, 2);
  if (!month || !literal(text, '-')) return std::nullopt;
  const auto day = digits(text, 2);
  if (!day || !literal(text, 'T')) return std::nullopt;
  const auto hour = digits(text, 2);
  if (!hour || !literal(text, ':')) return std::nullopt;
  const auto minute = digits(text, 2);
  if (!minute || !literal(text, ':')) return std::nullopt;
  const auto second = digits(text, 2);
  if (!second) return std::nullopt;

  std::int64_t nanos = 0;
  if (literal(text, '.')) {
    std::size_t count = 0;
    // Counts every digit but keeps the first nine, so a longer fraction is cut, not rounded, and
    // cannot overflow nanos.
    for (; count < text.size() && text[count] >= '0' && text[count] <= '9'; ++count) {
      if (count < 9) nanos = nanos * 10 + (text[count] - '0');
    }
    if (count == 0) return std::nullopt;
    // Scales a short fraction to nanoseconds: ".5" gives 5 with count 1, and eight multiplications
    // make 500,000,000.
    for (std::size_t i = count; i < 9; ++i) nanos *= 10;
    text.remove_prefix(count);
  }

  int offsetMinutes = 0;
  if (!literal(text, 'Z')) {
    // A zone is mandatory; text that ends after the seconds is refused here.
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return std::nullopt;
    const int sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
    const auto offsetHour = digits(text, 2);
    if (!offsetHour || !literal(text, ':')) return std::nullopt;
    const auto offsetMinute = digits(text, 2);
    if (!offsetMinute || *offsetHour > 23 || *offsetMinute > 59) return std::nullopt;
    // Minutes east of UTC, subtracted below: 06:46:29+01:00 gives 60 and so 05:46:29 UTC.
    offsetMinutes = sign * (*offsetHour * 60 + *offsetMinute);
  }
  if (!text.empty()) return std::nullopt;

  const year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                            std::chrono::day(static_cast<unsigned>(*day))};
  // The numbers come from digits and cannot be negative, so upper bounds are enough; ok() checks
  // the day against month and leap year.
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  // In whole seconds first: any four-digit year fits, while the clock's
  // nanoseconds reach only from 1677 to 2262.
  const sys_seconds moment =
      sys_days(date) + hours(*hour) + minutes(*minute) + seconds(*second) - minutes(offsetMinutes);
  // Rounding inward keeps both bounds inside the clock's range. The extra second off the latest
  // leaves room for the nanos added at the end, up to 999,999,999.
  const auto earliest = ceil<seconds>(system_clock::time_point::min());
  const auto latest = floor<seconds>(system_clock::time_point::max()) - seconds(1);
  if (moment.time_since_epoch() < earliest.time_since_epoch() ||
      moment.time_since_epoch() > latest.time_since_epoch()) {
    return std::nullopt;
  }
  // The cast to the clock's finer unit would overflow for a far year, so it must follow the range
  // check.
  return time_point_cast<system_clock::duration>(moment) + nanoseconds(nanos);
}

std::string formatRFC3339UTC(system_clock::time_point moment) {
  return dateTime(utc(split(moment).seconds)) + "Z";
}

std::string formatRFC3339NanoUTC(system_clock::time_point moment) {
  const Split parts = split(moment);
  std::string out = dateTime(utc(parts.seconds));
  // Padding to nine digits keeps the place value: 5,000,000 ns prints as ".005000000" and trims to
  // ".005". As nanos is not zero, the trimming meets a non-zero digit before it could reach the
  // dot.
  if (parts.nanos != 0) {
    char fraction[16];
    std::snprintf(fraction, sizeof fraction, ".%09lld", static_cast<long long>(parts.nanos));
    std::string digits(fraction);
    while (digits.back() == '0') digits.pop_back();
    out += digits;
  }
  return out + "Z";
}

std::string formatRFC3339Local(system_clock::time_point moment) {
  const time_t t = static_cast<time_t>(split(moment).seconds);
  // localtime_r, unlike localtime, need not read TZ again; tzset makes a
  // changed TZ count, as localtime would.
  tzset();
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) std::abort();
  std::string out = dateTime(tm);
  // Seconds east of UTC in force at this moment, daylight saving included.
  long offset = tm.tm_gmtoff;
  if (offset == 0) return out + "Z";
  // The sign is taken first so that division and remainder work on a positive number: -12600 gives
  // '-', 3 and 210 % 60 = 30, hence "-03:30".
  const char sign = offset < 0 ? '-' : '+';
  if (offset < 0) offset = -offset;
  // RFC 3339 has no seconds in the offset; drop them.
  char zone[48];
  std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", sign, offset / 3600, (offset / 60) % 60);
  return out + zone;
}

}  // namespace tavonix
