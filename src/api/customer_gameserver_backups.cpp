/*
 * Lists, creates, restores, deletes and downloads a game server's backups, and reads or patches
 * its settings. Each method derives its path from the server ID, sends one request and unwraps the
 * answer through an envelope struct whose JSON key is declared in a recordOf specialisation. The
 * calls that act on one existing backup share backupPath, while list and create use the collection
 * path. An update of the settings takes an expected version from the caller, and nothing is kept
 * here between a read and a later update.
 */
#include <string>

#include "api/customer_client.hpp"
#include "api/customer_gameserver_path.hpp"
#include "api/query_bounds.hpp"

namespace tavonix::api {
namespace {

// The list sits under the plural key backups, while the create, restore and delete answers carry
// one record under backup, so the two shapes need separate envelopes.
struct BackupListEnvelope {
  json::List<models::GameserverBackup> Backups;
};

struct BackupActionEnvelope {
  models::GameserverBackup Backup;
};

// Read and update both answer with the settings document under this wrapper, so an update returns
// a document of the same type as a read.
struct SettingsEnvelope {
  models::GameserverSettingsDocument Settings;
};

struct SettingsSchemaEnvelope {
  models::GameserverSettingsSchema Schema;
};

}  // namespace
}  // namespace tavonix::api

namespace tavonix::json {

// These must stay ahead of the methods below: using an envelope in getJSON or sendJSONDecode
// before its specialisation is declared would make the program ill-formed.
template <>
inline const auto recordOf<api::BackupListEnvelope> = record<api::BackupListEnvelope>(
    "backupListEnvelope", field("backups", &api::BackupListEnvelope::Backups));

template <>
inline const auto recordOf<api::BackupActionEnvelope> = record<api::BackupActionEnvelope>(
    "gameserverBackupActionEnvelope", field("backup", &api::BackupActionEnvelope::Backup));

template <>
inline const auto recordOf<api::SettingsEnvelope> =
    record<api::SettingsEnvelope>("settingsEnvelope", field("settings", &api::SettingsEnvelope::Settings));

template <>
inline const auto recordOf<api::SettingsSchemaEnvelope> = record<api::SettingsSchemaEnvelope>(
    "settingsSchemaEnvelope", field("schema", &api::SettingsSchemaEnvelope::Schema));

}  // namespace tavonix::json

namespace tavonix::api {
namespace {

// Escapes the backup ID as a single path segment, so callers pass it raw and append any action
// afterwards. For server "7" and backup "12" the result is "/api/v1/gameservers/7/backups/12", and
// the restore call adds "/restore" to it. Escaping the joined string instead would also affect the
// separators.
std::string backupPath(std::string_view serverID, std::string_view backupID) {
  return gameserverPath(serverID) + "/backups/" + escapePathSegment(backupID);
}

}  // namespace

Result<json::List<models::GameserverBackup>> CustomerClient::GameserverBackups(const Context& ctx,
                                                                               std::string_view token,
                                                                               std::string_view serverID,
                                                                               std::int64_t limit) const {
  // The limit goes through boundedParam with 1 and 200 as its bounds, so the raw argument is not
  // put into the query directly.
  const QueryParams query{{"limit", boundedParam(limit, 1, 200)}};
  auto answer = getJSON<BackupListEnvelope>(ctx, url(gameserverPath(serverID) + "/backups", query), token);
  if (!answer) return failWrapped("gameserver backups request", answer.error());
  return std::move(answer->Backups);
}

Result<models::GameserverBackup> CustomerClient::CreateGameserverBackup(const Context& ctx,
                                                                        std::string_view token,
                                                                        std::string_view serverID) const {
  // Posts to the collection without a body. The backup record in the answer is returned, which
  // gives the caller a record to work with for the later calls.
  auto answer = sendJSONDecode<BackupActionEnvelope>(ctx, Method::Post,
                                                     url(gameserverPath(serverID) + "/backups"), token);
  if (!answer) return failWrapped("create gameserver backup", answer.error());
  return std::move(answer->Backup);
}

Result<models::GameserverBackup> CustomerClient::RestoreGameserverBackup(const Context& ctx,
                                                                         std::string_view token,
                                                                         std::string_view serverID,
                                                                         std::string_view backupID) const {
  // The action is part of the path and the request has no body, so the backup ID in the URL is
  // what selects the backup to restore.
  auto answer = sendJSONDecode<BackupActionEnvelope>(ctx, Method::Post,
                                                     url(backupPath(serverID, backupID) + "/restore"), token);
  if (!answer) return failWrapped("restore gameserver backup", answer.error());
  return std::move(answer->Backup);
}

Result<models::GameserverBackup> CustomerClient::DeleteGameserverBackup(const Context& ctx,
                                                                        std::string_view token,
                                                                        std::string_view serverID,
                                                                        std::string_view backupID) const {
  // Unlike a bare status call, the delete answers with a backup record, which is passed on to the
  // caller.
  auto answer =
      sendJSONDecode<BackupActionEnvelope>(ctx, Method::Delete, url(backupPath(serverID, backupID)), token);
  if (!answer) return failWrapped("delete gameserver backup", answer.error());
  return std::move(answer->Backup);
}

Result<BinaryPayload> CustomerClient::DownloadGameserverBackup(const Context& ctx, std::string_view token,
                                                               std::string_view serverID,
                                                               std::string_view backupID) const {
  // The payload is binary, so no envelope is involved and the getBinary result, error included, is
  // returned unchanged.
  return getBinary(ctx, url(backupPath(serverID, backupID) + "/download"), token);
}

Result<models::GameserverSettingsDocument> CustomerClient::GameserverSettings(
    const Context& ctx, std::string_view token, std::string_view serverID) const {
  auto answer = getJSON<SettingsEnvelope>(ctx, url(gameserverPath(serverID) + "/settings"), token);
  if (!answer) return failWrapped("gameserver settings request", answer.error());
  return std::move(answer->Settings);
}

Result<models::GameserverSettingsDocument> CustomerClient::UpdateGameserverSettings(
    const Context& ctx, std::string_view token, std::string_view serverID, const json::Value& expectedVersion,
    bool confirmWorldChange, const std::map<std::string, json::Value>& settings) const {
  // The changed settings stay nested under their own key, so a setting that happens to be named
  // expected_version cannot collide with the control fields of the body.
  std::map<std::string, json::Value> body{{"expected_version", expectedVersion},
                                          {"settings", json::toValue(settings)}};
  // The flag is sent only when it is true; false leaves the key out instead of sending false. The
  // map sorts it first, giving confirm_world_change, expected_version, settings.
  if (confirmWorldChange) body.emplace("confirm_world_change", true);
  // Patch is used here, with the caller's map as the settings member, so the caller decides which
  // settings the request mentions.
  auto answer = sendJSONDecode<SettingsEnvelope>(ctx, Method::Patch,
                                                 url(gameserverPath(serverID) + "/settings"), token, body);
  if (!answer) return failWrapped("update gameserver settings", answer.error());
  return std::move(answer->Settings);
}

Result<models::GameserverSettingsSchema> CustomerClient::GameserverSettingsSchema(
    const Context& ctx, std::string_view token, std::string_view serverID) const {
  // The schema has its own endpoint below settings and its own wrapper key, so it is fetched
  // separately from the values.
  auto answer =
      getJSON<SettingsSchemaEnvelope>(ctx, url(gameserverPath(serverID) + "/settings/schema"), token);
  if (!answer) return failWrapped("gameserver settings schema", answer.error());
  return std::move(answer->Schema);
}

}  // namespace tavonix::api
