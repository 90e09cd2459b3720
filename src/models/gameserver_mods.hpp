/*
 * Models the mods of a server together with what the server allows for them, and maps both to
 * JSON.
 */
#pragma once

#include <optional>
#include <string>

#include "core/json/record.hpp"

namespace tavonix::models {

// Only ID, Name and Enabled are plain members; the descriptive texts may be missing, so a view
// that prefers DisplayName must be ready for it to be empty.
struct GameserverMod {
  std::string ID;
  std::string Name;
  std::optional<std::string> DisplayName;
  std::optional<std::string> Version;
  std::optional<std::string> Author;
  std::optional<std::string> Description;
  bool Enabled = false;
};

// Mods and Workshop are separate permissions, so ModsAllowed does not imply WorkshopAvailable.
// Both start as false. WorkshopReason is optional, and a false WorkshopAvailable may come without
// one.
struct GameserverModCapabilities {
  bool ModsAllowed = false;
  bool WorkshopAvailable = false;
  std::optional<std::string> WorkshopReason;
};

struct GameserverMods {
  json::List<GameserverMod> Mods;
  // Held by value, so the permissions can be read even when the list has no mods.
  GameserverModCapabilities Capabilities;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::GameserverMod> = record<models::GameserverMod>(
    "GameserverMod", field("id", &models::GameserverMod::ID), field("name", &models::GameserverMod::Name),
    field("display_name", &models::GameserverMod::DisplayName),
    field("version", &models::GameserverMod::Version), field("author", &models::GameserverMod::Author),
    field("description", &models::GameserverMod::Description),
    field("enabled", &models::GameserverMod::Enabled));

template <>
inline const auto recordOf<models::GameserverModCapabilities> = record<models::GameserverModCapabilities>(
    "GameserverModCapabilities", field("mods_allowed", &models::GameserverModCapabilities::ModsAllowed),
    field("workshop_available", &models::GameserverModCapabilities::WorkshopAvailable),
    field("workshop_reason", &models::GameserverModCapabilities::WorkshopReason));

template <>
inline const auto recordOf<models::GameserverMods> =
    record<models::GameserverMods>("GameserverMods", field("mods", &models::GameserverMods::Mods),
                                   field("capabilities", &models::GameserverMods::Capabilities));

}  // namespace tavonix::json
