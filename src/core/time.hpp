#pragma once

#include <chrono>
#include <string>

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

}  // namespace tavonix
