/*
 * Describes games, the public game catalogue and the download switches as plain structs, each with
 * a recordOf table that maps JSON keys to members. The catalogue nests three levels:
 * PublicGameCatalog lists entries, and an entry holds one asset set and a list of platforms. The
 * tables are declared from the inside out, so a nested type's table is there before the one that
 * refers to it. Nothing here validates or derives a value.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"

namespace tavonix::models {

// Steam ids arrive as text or as numbers; either way the literal is kept.
struct GameMetadata {
  std::string GameID;
  std::string Name;
  std::optional<std::string> ShortName;
  std::optional<std::string> IconURL;
  std::optional<std::string> CoverURL;
  std::optional<std::string> Accent;
  // Text even when the JSON holds a number, so compare it as a string; absent when the game has no
  // such id.
  std::optional<std::string> SteamAppID;
  // Free text, not an enum; code that switches on it needs a default branch.
  std::string JoinMethod;
  json::List<std::string> SupportedFeatures;
  // False until filled in, so a default-built game counts as inactive.
  bool Active = false;
  std::string UpdatedAt;
};

// Each image is optional by itself, so any mix of them can be missing and a reader needs a
// fallback for each.
struct PublicGameCatalogAssets {
  std::optional<std::string> IconURL;
  std::optional<std::string> CoverURL;
  std::optional<std::string> ThumbnailURL;
  std::optional<std::string> HeaderURL;
  std::optional<std::string> CapsuleURL;
  std::optional<std::string> HeroURL;
};

// One platform's state within a catalogue entry. Status is plain text, and Note may be absent,
// which differs from an empty note.
struct PublicGameCatalogPlatform {
  std::string Platform;
  std::string Status;
  std::optional<std::string> Note;
};

struct PublicGameCatalogEntry {
  std::string Key;
  std::string Name;
  std::string DisplayName;
  std::string Provider;
  // The game and the server have separate ids, either of which may be absent; one must not stand
  // in for the other.
  std::optional<std::string> SteamGameAppID;
  std::optional<std::string> SteamServerAppID;
  std::string DiscoveryStatus;
  // Held by value, so an entry has an asset set even when every image in it is absent.
  PublicGameCatalogAssets Assets;
  json::List<PublicGameCatalogPlatform> Platforms;
  std::string UpdatedAt;
};

struct PublicGameCatalog {
  json::List<PublicGameCatalogEntry> Games;
  // A value of its own, not computed from Games; nothing here keeps the two equal, so loops should
  // go by the list itself.
  std::int64_t Count = 0;
};

// Both switches start false, so a default-built value offers no download.
struct TavonixDownloadAvailability {
  bool WindowsEnabled = false;
  bool LinuxEnabled = false;
  std::string UpdatedAt;
};

}  // namespace tavonix::models

namespace tavonix::json {

// steam_app_id joins textOrNumber with an optional member, which leaves three cases: text, number
// or no value.
template <>
inline const auto recordOf<models::GameMetadata> = record<models::GameMetadata>(
    "GameMetadata", field("game_id", &models::GameMetadata::GameID),
    field("name", &models::GameMetadata::Name), field("short_name", &models::GameMetadata::ShortName),
    field("icon_url", &models::GameMetadata::IconURL), field("cover_url", &models::GameMetadata::CoverURL),
    field("accent", &models::GameMetadata::Accent),
    textOrNumber("steam_app_id", &models::GameMetadata::SteamAppID),
    field("join_method", &models::GameMetadata::JoinMethod),
    field("supported_features", &models::GameMetadata::SupportedFeatures),
    field("active", &models::GameMetadata::Active), field("updated_at", &models::GameMetadata::UpdatedAt));

// These keys stay inside the "assets" object of an entry; they are not merged with the entry's own
// keys.
template <>
inline const auto recordOf<models::PublicGameCatalogAssets> = record<models::PublicGameCatalogAssets>(
    "PublicGameCatalogAssets", field("icon_url", &models::PublicGameCatalogAssets::IconURL),
    field("cover_url", &models::PublicGameCatalogAssets::CoverURL),
    field("thumbnail_url", &models::PublicGameCatalogAssets::ThumbnailURL),
    field("header_url", &models::PublicGameCatalogAssets::HeaderURL),
    field("capsule_url", &models::PublicGameCatalogAssets::CapsuleURL),
    field("hero_url", &models::PublicGameCatalogAssets::HeroURL));

template <>
inline const auto recordOf<models::PublicGameCatalogPlatform> = record<models::PublicGameCatalogPlatform>(
    "PublicGameCatalogPlatform", field("platform", &models::PublicGameCatalogPlatform::Platform),
    field("status", &models::PublicGameCatalogPlatform::Status),
    field("note", &models::PublicGameCatalogPlatform::Note));

// "assets" and "platforms" rest on the two tables above. The two Steam ids use textOrNumber, while
// key, name and provider are plain text fields.
template <>
inline const auto recordOf<models::PublicGameCatalogEntry> = record<models::PublicGameCatalogEntry>(
    "PublicGameCatalogEntry", field("key", &models::PublicGameCatalogEntry::Key),
    field("name", &models::PublicGameCatalogEntry::Name),
    field("display_name", &models::PublicGameCatalogEntry::DisplayName),
    field("provider", &models::PublicGameCatalogEntry::Provider),
    textOrNumber("steam_game_app_id", &models::PublicGameCatalogEntry::SteamGameAppID),
    textOrNumber("steam_server_app_id", &models::PublicGameCatalogEntry::SteamServerAppID),
    field("discovery_status", &models::PublicGameCatalogEntry::DiscoveryStatus),
    field("assets", &models::PublicGameCatalogEntry::Assets),
    field("platforms", &models::PublicGameCatalogEntry::Platforms),
    field("updated_at", &models::PublicGameCatalogEntry::UpdatedAt));

// Lists the entries through their own table, so a key added to an entry's table needs no change
// here.
template <>
inline const auto recordOf<models::PublicGameCatalog> =
    record<models::PublicGameCatalog>("PublicGameCatalog", field("games", &models::PublicGameCatalog::Games),
                                      field("count", &models::PublicGameCatalog::Count));

template <>
inline const auto recordOf<models::TavonixDownloadAvailability> = record<models::TavonixDownloadAvailability>(
    "TavonixDownloadAvailability",
    field("windows_enabled", &models::TavonixDownloadAvailability::WindowsEnabled),
    field("linux_enabled", &models::TavonixDownloadAvailability::LinuxEnabled),
    field("updated_at", &models::TavonixDownloadAvailability::UpdatedAt));

}  // namespace tavonix::json
