/*
 * Describes rented game servers as plain structs and ties each one to JSON through a recordOf
 * specialization that pairs keys with member pointers. GameserverSummary gathers the optional
 * game, plan, access and region parts; GameserverDetail inherits it and adds runtime data, backup
 * state and capabilities. The key strings are the JSON contract, so a member can be renamed
 * together with its pointer, but a changed key no longer matches the same data. A new member needs
 * both a declaration and an entry in its record. Nested records are specialized before their
 * holders, because C++ wants an explicit specialization declared before its first use.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"
#include "models/gameserver_runtime.hpp"

namespace tavonix::models {

// The game a server runs; the Steam app id may arrive as a number.
struct GameserverGame {
  std::string GameID;
  std::string Name;
  std::optional<std::string> ShortName;
  std::optional<std::string> ShortDescription;
  std::optional<std::string> IconURL;
  std::optional<std::string> CoverURL;
  std::optional<std::string> Accent;
  std::optional<std::string> SteamAppID;
  std::optional<std::string> SteamStoreURL;
  json::List<std::string> SupportedFeatures;
};

// Each figure is optional, so one that was not given stays apart from a real 0, and a caller has
// to test for a value before comparing or computing. StorageGB and AllocationStorageGB are
// separate figures; nothing here derives one from the other.
struct GameserverPlan {
  std::optional<std::int64_t> Slots;
  std::optional<std::int64_t> MemoryGB;
  std::optional<std::int64_t> StorageGB;
  std::optional<std::int64_t> AllocationStorageGB;
  std::optional<std::int64_t> BackupLimit;
};

// The flags start as false, so a default-built value offers no mods, FTP or Workshop. FTPMode is
// independent text and can be empty even when FTPSupported is true.
struct GameserverAccess {
  bool ModsSupported = false;
  bool FTPSupported = false;
  std::optional<std::string> FTPMode;
  bool WorkshopSupported = false;
};

// A server without a region is expressed by the empty optional in GameserverSummary, not by an
// empty Code, so both texts can stay plain strings.
struct GameserverRegion {
  std::string Code;
  std::string Label;
};

// One rented server as listed and as returned by lifecycle actions.
struct GameserverSummary {
  std::string ID;
  std::string Name;
  std::string GameType;
  // These four parts can be missing one by one. Dereferencing an empty std::optional is undefined
  // behaviour, so test each before use.
  std::optional<GameserverGame> Game;
  std::optional<GameserverPlan> Plan;
  std::optional<GameserverAccess> Access;
  std::optional<GameserverRegion> Region;
  // The two states are held side by side and may differ. Both are free text rather than an enum,
  // so code that compares them must cope with a value it does not know. Online is a flag of its
  // own and is not computed from either.
  std::string DesiredState;
  std::string ObservedState;
  bool Online = false;
  // Times are kept as text and are neither parsed nor checked here. Only this one of the three is
  // optional, which lets a server that has no observation time be told apart.
  std::optional<std::string> LastObservedAt;
  std::string CreatedAt;
  std::string UpdatedAt;
};

struct LifecycleCapabilities {
  bool Start = false;
  bool Stop = false;
  bool Status = false;
  bool Restart = false;
};

// The capital in Delete matters to the compiler: lower-case delete is a C++ keyword and could not
// name a member, though it is fine as the JSON key.
struct BackupCapabilities {
  bool List = false;
  bool Create = false;
  bool Restore = false;
  bool Delete = false;
};

// Reading and writing are granted separately. With Read true and Write false a feature can be
// shown but not changed, so a gate must test the flag that fits its action.
struct FeatureCapabilities {
  bool Read = false;
  bool Write = false;
};

// An absent group or flag reads as false, so the gates refuse by default.
struct GameserverCapabilities {
  // The groups are held by value, not as optionals, so Capabilities.Console.Write can be read
  // without a presence test. Lifecycle and Backups carry one flag per action, while the other
  // three groups share the read and write pair.
  LifecycleCapabilities Lifecycle;
  BackupCapabilities Backups;
  FeatureCapabilities Console;
  FeatureCapabilities Files;
  FeatureCapabilities Settings;
};

struct GameserverBackupOverview {
  std::optional<std::string> LastBackupID;
  std::optional<std::string> LastBackupStatus;
  std::optional<std::string> LastBackupAt;
  std::optional<std::string> NextBackupAt;
};

// A summary with runtime data and capabilities at the same level.
struct GameserverDetail : GameserverSummary {
  // The type needs its models:: prefix because the member has the same name, which hides the type
  // inside the class.
  std::optional<models::RuntimeMetrics> RuntimeMetrics;
  std::optional<GameserverStorage> Storage;
  std::optional<GameserverMaintenance> Maintenance;
  std::optional<GameserverBackupOverview> Backup;
  GameserverCapabilities Capabilities;
};

}  // namespace tavonix::models

namespace tavonix::json {

// The app id is the one entry that goes through textOrNumber, since its member is text while its
// JSON value may be a number. With a plain field it would be treated like the other text members.
template <>
inline const auto recordOf<models::GameserverGame> = record<models::GameserverGame>(
    "GameserverGame", field("game_id", &models::GameserverGame::GameID),
    field("name", &models::GameserverGame::Name), field("short_name", &models::GameserverGame::ShortName),
    field("short_description", &models::GameserverGame::ShortDescription),
    field("icon_url", &models::GameserverGame::IconURL),
    field("cover_url", &models::GameserverGame::CoverURL), field("accent", &models::GameserverGame::Accent),
    textOrNumber("steam_app_id", &models::GameserverGame::SteamAppID),
    field("steam_store_url", &models::GameserverGame::SteamStoreURL),
    field("supported_features", &models::GameserverGame::SupportedFeatures));

template <>
inline const auto recordOf<models::GameserverPlan> = record<models::GameserverPlan>(
    "GameserverPlan", field("slots", &models::GameserverPlan::Slots),
    field("memory_gb", &models::GameserverPlan::MemoryGB),
    field("storage_gb", &models::GameserverPlan::StorageGB),
    field("allocation_storage_gb", &models::GameserverPlan::AllocationStorageGB),
    field("backup_limit", &models::GameserverPlan::BackupLimit));

template <>
inline const auto recordOf<models::GameserverAccess> = record<models::GameserverAccess>(
    "GameserverAccess", field("mods_supported", &models::GameserverAccess::ModsSupported),
    field("ftp_supported", &models::GameserverAccess::FTPSupported),
    field("ftp_mode", &models::GameserverAccess::FTPMode),
    field("workshop_supported", &models::GameserverAccess::WorkshopSupported));

template <>
inline const auto recordOf<models::GameserverRegion> =
    record<models::GameserverRegion>("GameserverRegion", field("code", &models::GameserverRegion::Code),
                                     field("label", &models::GameserverRegion::Label));

// GameserverDetail and DashboardServer both embed this record, so a key added or changed here
// affects their JSON as well. Check a new key against the keys they declare themselves.
template <>
inline const auto recordOf<models::GameserverSummary> = record<models::GameserverSummary>(
    "GameserverSummary", field("id", &models::GameserverSummary::ID),
    field("name", &models::GameserverSummary::Name), field("game_type", &models::GameserverSummary::GameType),
    field("game", &models::GameserverSummary::Game), field("plan", &models::GameserverSummary::Plan),
    field("access", &models::GameserverSummary::Access), field("region", &models::GameserverSummary::Region),
    field("desired_state", &models::GameserverSummary::DesiredState),
    field("observed_state", &models::GameserverSummary::ObservedState),
    field("online", &models::GameserverSummary::Online),
    field("last_observed_at", &models::GameserverSummary::LastObservedAt),
    field("created_at", &models::GameserverSummary::CreatedAt),
    field("updated_at", &models::GameserverSummary::UpdatedAt));

template <>
inline const auto recordOf<models::LifecycleCapabilities> = record<models::LifecycleCapabilities>(
    "LifecycleCapabilities", field("start", &models::LifecycleCapabilities::Start),
    field("stop", &models::LifecycleCapabilities::Stop),
    field("status", &models::LifecycleCapabilities::Status),
    field("restart", &models::LifecycleCapabilities::Restart));

template <>
inline const auto recordOf<models::BackupCapabilities> =
    record<models::BackupCapabilities>("BackupCapabilities", field("list", &models::BackupCapabilities::List),
                                       field("create", &models::BackupCapabilities::Create),
                                       field("restore", &models::BackupCapabilities::Restore),
                                       field("delete", &models::BackupCapabilities::Delete));

template <>
inline const auto recordOf<models::FeatureCapabilities> = record<models::FeatureCapabilities>(
    "FeatureCapabilities", field("read", &models::FeatureCapabilities::Read),
    field("write", &models::FeatureCapabilities::Write));

template <>
inline const auto recordOf<models::GameserverCapabilities> = record<models::GameserverCapabilities>(
    "GameserverCapabilities", field("lifecycle", &models::GameserverCapabilities::Lifecycle),
    field("backups", &models::GameserverCapabilities::Backups),
    field("console", &models::GameserverCapabilities::Console),
    field("files", &models::GameserverCapabilities::Files),
    field("settings", &models::GameserverCapabilities::Settings));

template <>
inline const auto recordOf<models::GameserverBackupOverview> = record<models::GameserverBackupOverview>(
    "GameserverBackupOverview", field("last_backup_id", &models::GameserverBackupOverview::LastBackupID),
    field("last_backup_status", &models::GameserverBackupOverview::LastBackupStatus),
    field("last_backup_at", &models::GameserverBackupOverview::LastBackupAt),
    field("next_backup_at", &models::GameserverBackupOverview::NextBackupAt));

// The embedded summary puts its keys beside the five declared here, in one JSON object. None of
// the five repeats a summary key, and a new entry should keep it that way. The embed also needs
// the summary's record to be specialized above this one.
template <>
inline const auto recordOf<models::GameserverDetail> =
    record<models::GameserverDetail>("GameserverDetail", embed<models::GameserverSummary>(),
                                     field("runtime_metrics", &models::GameserverDetail::RuntimeMetrics),
                                     field("storage", &models::GameserverDetail::Storage),
                                     field("maintenance", &models::GameserverDetail::Maintenance),
                                     field("backup", &models::GameserverDetail::Backup),
                                     field("capabilities", &models::GameserverDetail::Capabilities));

}  // namespace tavonix::json
