/*
 * Describes a game server's settings in two halves: the document with the current and applied
 * values, and the schema that lists the fields with their limits and labels. Values whose JSON
 * type is not fixed are kept as json::Value, so they can be carried without being forced into one
 * C++ type. The recordOf tables at the end give each member its JSON name, and the schema reaches
 * the table of its fields through its list of GameserverSettingField.
 */
#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/json/record.hpp"
#include "core/json/value.hpp"

namespace tavonix::models {

// The version is opaque: it goes back unchanged as the expected version of an update.
struct GameserverSettingsDocument {
  // An absent map and an empty map are different states here: nullopt says there were no settings
  // at all, an engaged empty map says there were none inside. std::map keeps the keys sorted, so
  // any order they arrived in is lost.
  std::optional<std::map<std::string, json::Value>> Settings;
  std::optional<std::map<std::string, json::Value>> AppliedSettings;
  json::Value Version;
  // Held apart from Version, as AppliedSettings is from Settings, so the wanted and the applied
  // state can differ.
  json::Value AppliedVersion;
  std::string ApplyStatus;
  std::optional<std::string> LastErrorCode;
  std::string UpdatedAt;
  std::optional<std::string> LastAppliedAt;
};

struct GameserverSettingField {
  std::string Key;
  std::string Property;
  std::string Label;
  std::string Category;
  std::string Input;
  // The bounds and options stay raw JSON, so code that uses them has to check which kind of value
  // it got before comparing.
  json::Value Min;
  json::Value Max;
  json::Value Options;
  // These flags have three states. Writing "if (field.Advanced)" asks whether a value is present,
  // so an engaged false would pass; use value_or(false) to read the flag itself.
  std::optional<bool> Advanced;
  std::optional<bool> WorldChange;
  std::optional<bool> VersionSensitive;
  std::optional<bool> AllowEmpty;
};

struct GameserverSettingsSchema {
  std::string GameID;
  std::string GameName;
  json::Value Version;
  std::string GameContract;
  // A plain bool, so a value that was never set reads as false, unlike the optional flags of the
  // fields.
  bool RequiresStopped = false;
  json::List<GameserverSettingField> Fields;
  json::List<std::string> Notes;
};

}  // namespace tavonix::models

namespace tavonix::json {

// The names here are the contract with the other side. Renaming a C++ member is harmless once the
// pointer follows, while changing a string changes the JSON.
template <>
inline const auto recordOf<models::GameserverSettingsDocument> = record<models::GameserverSettingsDocument>(
    "GameserverSettingsDocument", field("settings", &models::GameserverSettingsDocument::Settings),
    field("applied_settings", &models::GameserverSettingsDocument::AppliedSettings),
    field("version", &models::GameserverSettingsDocument::Version),
    field("applied_version", &models::GameserverSettingsDocument::AppliedVersion),
    field("apply_status", &models::GameserverSettingsDocument::ApplyStatus),
    field("last_error_code", &models::GameserverSettingsDocument::LastErrorCode),
    field("updated_at", &models::GameserverSettingsDocument::UpdatedAt),
    field("last_applied_at", &models::GameserverSettingsDocument::LastAppliedAt));

template <>
inline const auto recordOf<models::GameserverSettingField> = record<models::GameserverSettingField>(
    "GameserverSettingField", field("key", &models::GameserverSettingField::Key),
    field("property", &models::GameserverSettingField::Property),
    field("label", &models::GameserverSettingField::Label),
    field("category", &models::GameserverSettingField::Category),
    field("input", &models::GameserverSettingField::Input),
    field("min", &models::GameserverSettingField::Min), field("max", &models::GameserverSettingField::Max),
    field("options", &models::GameserverSettingField::Options),
    field("advanced", &models::GameserverSettingField::Advanced),
    field("world_change", &models::GameserverSettingField::WorldChange),
    field("version_sensitive", &models::GameserverSettingField::VersionSensitive),
    field("allow_empty", &models::GameserverSettingField::AllowEmpty));

template <>
inline const auto recordOf<models::GameserverSettingsSchema> = record<models::GameserverSettingsSchema>(
    "GameserverSettingsSchema", field("game_id", &models::GameserverSettingsSchema::GameID),
    field("game_name", &models::GameserverSettingsSchema::GameName),
    field("version", &models::GameserverSettingsSchema::Version),
    field("game_contract", &models::GameserverSettingsSchema::GameContract),
    field("requires_stopped", &models::GameserverSettingsSchema::RequiresStopped),
    field("fields", &models::GameserverSettingsSchema::Fields),
    field("notes", &models::GameserverSettingsSchema::Notes));

}  // namespace tavonix::json
