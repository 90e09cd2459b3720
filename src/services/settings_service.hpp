#pragma once

#include <filesystem>
#include <string_view>

#include "core/error.hpp"
#include "models/settings.hpp"
#include "storage/json_store.hpp"

namespace tavonix::services {

// The bound service that owns the settings file. Nothing is held in memory:
// every Load reads the file and every Save replaces it.
class SettingsService {
 public:
  explicit SettingsService(std::filesystem::path path) : store_(std::move(path)) {}

  // The stored settings brought up to the current schema; the defaults when
  // no file exists. A file that cannot be read or decoded gives the error (and
  // no migration): callers fall back to the defaults themselves.
  Result<models::ClientSettings> Load() const;
  // Stores the settings as given, stamped with the current schema version.
  Status Save(models::ClientSettings settings);

  const std::filesystem::path& path() const { return store_.path(); }

 private:
  storage::JSONStore<models::ClientSettings> store_;
};

// The service over <user config dir>/<appName>/settings.json; touches no file.
SettingsService NewSettingsService(std::string_view appName);

// Brings a settings record written by an older version up to date.
models::ClientSettings migrateSettings(models::ClientSettings settings);

}  // namespace tavonix::services
