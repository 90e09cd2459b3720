/*
 * Holds the user's preferences and the main window's geometry, with the factory for first-run
 * values and the JSON tables used to store them. A plain ClientSettings is all zero and empty, so
 * code that wants usable settings must start from defaults(). Both structs compare member by
 * member, which lets a caller tell whether anything changed, window geometry included. The JSON
 * names are camelCase.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/json/record.hpp"

namespace tavonix::models {

struct WindowGeometry {
  // Signed, so positions left of or above the origin can be represented.
  std::int64_t X = 0;
  std::int64_t Y = 0;
  std::int64_t Width = 0;
  std::int64_t Height = 0;
  bool Maximised = false;

  // The defaulted comparison covers every member, so a new one is included without further work,
  // and a window moved by one pixel already compares unequal.
  bool operator==(const WindowGeometry&) const = default;
};

// The persisted preferences; also the record the front end loads and saves.
// A value-initialised record is all zero, as a file without members decodes;
// defaults() is what a user without a settings file gets.
struct ClientSettings {
  // A static constant is not part of an instance or of its comparison; SchemaVersion below is the
  // stored copy. Thus a plain record has version 0 while one from defaults() has 4.
  static constexpr std::int64_t currentSchemaVersion = 4;

  std::int64_t SchemaVersion = 0;
  bool CloseToTray = false;
  bool StartMinimised = false;
  std::string LastSection;
  bool FriendsRailCollapsed = false;
  bool ReducedMotion = false;
  bool DesktopNotifications = false;
  bool NotifyBackend = false;
  bool NotifyFriendRequests = false;
  bool NotifyFriendOnline = false;
  bool NotifyFriendGame = false;
  bool NotifyDirectMessages = false;
  WindowGeometry MainWindow;

  // Starts from the all-zero record and sets just what differs. StartMinimised,
  // FriendsRailCollapsed and ReducedMotion are not assigned and so stay false; a new preference
  // that should be on by default needs a line here.
  static ClientSettings defaults() {
    ClientSettings settings;
    settings.SchemaVersion = currentSchemaVersion;
    settings.CloseToTray = true;
    settings.LastSection = "home";
    settings.DesktopNotifications = true;
    settings.NotifyBackend = true;
    settings.NotifyFriendRequests = true;
    settings.NotifyFriendOnline = true;
    settings.NotifyFriendGame = true;
    settings.NotifyDirectMessages = true;
    // Filled by position: x 0, y 0, width 1536, height 1024, not maximised. Reordering the members
    // of WindowGeometry would silently change what these numbers mean.
    settings.MainWindow = WindowGeometry{0, 0, 1536, 1024, false};
    return settings;
  }

  bool operator==(const ClientSettings&) const = default;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::WindowGeometry> = record<models::WindowGeometry>(
    "WindowGeometry", field("x", &models::WindowGeometry::X), field("y", &models::WindowGeometry::Y),
    field("width", &models::WindowGeometry::Width), field("height", &models::WindowGeometry::Height),
    field("maximised", &models::WindowGeometry::Maximised));

// These strings are the keys of saved settings, so renaming one means values stored under the old
// key no longer match it.
template <>
inline const auto recordOf<models::ClientSettings> = record<models::ClientSettings>(
    "ClientSettings", field("schemaVersion", &models::ClientSettings::SchemaVersion),
    field("closeToTray", &models::ClientSettings::CloseToTray),
    field("startMinimised", &models::ClientSettings::StartMinimised),
    field("lastSection", &models::ClientSettings::LastSection),
    field("friendsRailCollapsed", &models::ClientSettings::FriendsRailCollapsed),
    field("reducedMotion", &models::ClientSettings::ReducedMotion),
    field("desktopNotifications", &models::ClientSettings::DesktopNotifications),
    field("notifyBackend", &models::ClientSettings::NotifyBackend),
    field("notifyFriendRequests", &models::ClientSettings::NotifyFriendRequests),
    field("notifyFriendOnline", &models::ClientSettings::NotifyFriendOnline),
    field("notifyFriendGame", &models::ClientSettings::NotifyFriendGame),
    field("notifyDirectMessages", &models::ClientSettings::NotifyDirectMessages),
    field("mainWindow", &models::ClientSettings::MainWindow));

}  // namespace tavonix::json
