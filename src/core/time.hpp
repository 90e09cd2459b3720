#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tavonix {

// RFC 3339 text of a moment.

// In UTC with whole seconds (the fraction is dropped, not rounded):
// "2026-12-14T05:46:29Z".
std::string formatRFC3339UTC(std::chrono::system_clock::time_point moment);

// In UTC keeping the fraction of the second with up to nine digits and no
// trailing zeros: "2026-12-14T05:46:29.5Z"; no
// fraction at all when it is zero.
std::string formatRFC3339NanoUTC(std::chrono::system_clock::time_point moment);

// In the process's local time zone (TZ, else /etc/localtime) with whole
// seconds and the zone's offset at that moment: "2026-12-14T06:46:29+01:00".
// An offset of zero is written "Z".
std::string formatRFC3339Local(std::chrono::system_clock::time_point moment);

// The moment of an RFC 3339 timestamp: "2026-12-14T05:46:29Z", with an
// optional fraction of the second and an offset of Z or ±hh:mm. Nothing when
// the text is not one, names no real date and time (February 30, second
// 60, an offset hour of 24) or lies beyond what the clock holds (before 1678
// or after 2261).
std::optional<std::chrono::system_clock::time_point> parseRFC3339(std::string_view text);

}  // namespace tavonix
