/*
 * Loads, migrates and saves the client settings through a JSON store; migration happens on Load,
 * in memory, and reaches the file only with a later Save.
 */
#include "services/settings_service.hpp"

#include "platform/user_dirs.hpp"

namespace tavonix::services {

models::ClientSettings migrateSettings(models::ClientSettings settings) {
  // The steps run in ascending order and each raises the version, so a record at 1 passes through
  // all three. One at 3 gets only the last and keeps its other switches as chosen.
  if (settings.SchemaVersion < 2) {
    settings.DesktopNotifications = true;
    settings.NotifyBackend = true;
    settings.NotifyFriendOnline = true;
    settings.NotifyFriendGame = true;
    settings.SchemaVersion = 2;
  }
  if (settings.SchemaVersion < 3) {
    settings.NotifyFriendRequests = true;
    settings.SchemaVersion = 3;
  }
  if (settings.SchemaVersion < 4) {
    settings.NotifyDirectMessages = true;
    settings.SchemaVersion = 4;
  }
  return settings;
}

Result<models::ClientSettings> SettingsService::Load() const {
  auto loaded = store_.Load(models::ClientSettings::defaults());
  if (!loaded.status) return fail(loaded.status.error());
  return migrateSettings(std::move(loaded.value));
}

Status SettingsService::Save(models::ClientSettings settings) {
  // Without the stamp, a record still marked 1 would be migrated again on the next Load, turning
  // switches the user had turned off back on.
  settings.SchemaVersion = models::ClientSettings::currentSchemaVersion;
  return store_.Save(settings);
}

SettingsService NewSettingsService(std::string_view appName) {
  return SettingsService(platform::userConfigDir() / std::string(appName) / "settings.json");
}

}  // namespace tavonix::services
