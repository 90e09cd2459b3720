#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json/record.hpp"

namespace tavonix::models {

// Facts about the computer for the about dialog.
struct SystemInfo {
  std::string TavonixVersion;
  std::string OperatingSystem;
  std::string Architecture;
  std::string ComputerName;
  std::string Desktop;
  std::int64_t ProcessorCores = 0;
  std::string Language;
  std::string RuntimeVersion;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::SystemInfo> = record<models::SystemInfo>(
    "SystemInfo", field("tavonix_version", &models::SystemInfo::TavonixVersion),
    field("operating_system", &models::SystemInfo::OperatingSystem),
    field("architecture", &models::SystemInfo::Architecture),
    field("computer_name", &models::SystemInfo::ComputerName), field("desktop", &models::SystemInfo::Desktop),
    field("processor_cores", &models::SystemInfo::ProcessorCores),
    field("language", &models::SystemInfo::Language),
    field("runtime_version", &models::SystemInfo::RuntimeVersion));

}  // namespace tavonix::json

namespace tavonix::platform {

// The record with this build's constants and what the system reports now:
// host name (empty when unreadable), desktop and language labels from the
// environment, processors usable by this process. Cannot fail.
models::SystemInfo GetSystemInfo();

// The pure parts, value in, label out.

// The first of the two values that is not empty after trimming white space,
// trimmed; empty when both are. Desktop: (XDG_CURRENT_DESKTOP,
// DESKTOP_SESSION); language: (LANG, LC_ALL).
std::string firstNonBlank(std::string_view primary, std::string_view fallback);

// Desktop label of a desktop value: "Cinnamon", "GNOME",
// "KDE Plasma", "Xfce", "MATE", the trimmed value, or "Nicht verfügbar".
std::string desktopLabel(std::string_view value);

// Language label of a language value: "Deutsch (Deutschland)" …
// "Englisch", "Nicht verfügbar" for an empty value, otherwise the trimmed
// value up to its first "." with "_" replaced by "-" ("fr_FR.UTF-8" → "fr-FR").
std::string languageLabel(std::string_view value);

// Logical processors this process may run on (sched_getaffinity), at least 1.
std::int64_t usableProcessorCount();

// The host name, or empty when it cannot be read.
std::string hostName();

}  // namespace tavonix::platform
