#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "api/customer_client.hpp"
#include "core/error.hpp"
#include "core/json/record.hpp"
#include "core/json/value.hpp"
#include "models/gameserver.hpp"
#include "models/gameserver_access.hpp"
#include "models/gameserver_connection.hpp"
#include "models/gameserver_console.hpp"
#include "models/gameserver_files.hpp"
#include "models/gameserver_metrics.hpp"
#include "models/gameserver_mods.hpp"
#include "models/gameserver_operations.hpp"
#include "models/gameserver_settings.hpp"
#include "services/preamble.hpp"

namespace tavonix::services {

// The bound service that operates the customer's rented game servers. It
// keeps nothing between calls and caches nothing. Every server id is trimmed
// first (SERVER_ID_REQUIRED when blank). Operations that change a server
// re-read its detail under the operation's deadline and refuse locally, with
// the codes named below, without sending the action. Errors of the session
// service and of the platform are returned unchanged.
class ServerService {
 public:
  ServerService(TokenSource tokenForAPI, api::CustomerClient customer);

  // Reads.
  Result<json::List<models::GameserverSummary>> List() const;
  Result<models::GameserverDetail> Detail(const std::string& server) const;
  // The snapshot as the platform judged it; nothing is recomputed here.
  Result<models::GameserverMetricsSnapshot> Metrics(const std::string& server) const;
  Result<models::GameserverConnection> Connection(const std::string& server) const;
  // Whether the platform accepted the refresh; fresh metrics come later.
  Result<bool> RefreshMetrics(const std::string& server) const;
  // The window is held to 15..1440 minutes by the request.
  Result<models::GameserverMetricHistory> MetricsHistory(const std::string& server,
                                                         std::int64_t minutes) const;
  // The server's operations among the customer's 200 most recent, in the
  // platform's order; an empty list when none match.
  Result<json::List<models::CustomerOperation>> Operations(const std::string& server) const;
  Result<json::List<models::CustomerOperation>> AllOperations() const;

  // Lifecycle, each gated by its lifecycle capability
  // (LIFECYCLE_CAPABILITY_UNAVAILABLE) only: the platform decides whether a
  // start of a running server makes sense.
  Result<models::GameserverSummary> Start(const std::string& server) const;
  Result<models::GameserverSummary> Stop(const std::string& server) const;
  Result<models::GameserverSummary> RefreshStatus(const std::string& server) const;
  Result<models::GameserverSummary> Restart(const std::string& server) const;
  // Maintenance, refused while the server runs (SERVER_MUST_BE_STOPPED).
  Result<models::GameserverSummary> Update(const std::string& server) const;
  Result<models::GameserverSummary> Reinstall(const std::string& server) const;

  // Backups. The list needs its capability (BACKUP_LIST_CAPABILITY_UNAVAILABLE).
  // A restore or delete needs a backup id (BACKUP_ID_REQUIRED, checked before
  // the token); each action its capability (BACKUP_CAPABILITY_UNAVAILABLE);
  // create and restore a stopped server.
  Result<json::List<models::GameserverBackup>> Backups(const std::string& server) const;
  Result<models::GameserverBackup> CreateBackup(const std::string& server) const;
  Result<models::GameserverBackup> RestoreBackup(const std::string& server, const std::string& backup) const;
  Result<models::GameserverBackup> DeleteBackup(const std::string& server, const std::string& backup) const;
  // The archive itself, ungated.
  Result<api::BinaryPayload> DownloadBackup(const std::string& server, const std::string& backup) const;

  // Settings. Reading needs its capability (SETTINGS_READ_CAPABILITY_UNAVAILABLE).
  Result<models::GameserverSettingsDocument> Settings(const std::string& server) const;
  Result<models::GameserverSettingsSchema> SettingsSchema(const std::string& server) const;
  // version is the document's version as JSON text ("null" when it had
  // none) and is sent back as the expected version. Checked in this order:
  // SETTINGS_EMPTY, SETTINGS_VERSION_INVALID, then after the detail read
  // SETTINGS_WRITE_CAPABILITY_UNAVAILABLE and SERVER_MUST_BE_STOPPED.
  Result<models::GameserverSettingsDocument> UpdateSettings(
      const std::string& server, const std::string& version, bool confirmWorldChange,
      const std::map<std::string, json::Value>& settings) const;

  // The calls below that change something, except EnableManagedSFTP and
  // DisableSFTP, send a fresh idempotency key, made only once every local
  // check, the token and the gate have passed (IDEMPOTENCY_KEY_GENERATION_FAILED).

  // In-game admins. An update sends at most 20 entries as given
  // (ADMINS_LIMIT_EXCEEDED, checked before the token) to a stopped server.
  Result<models::GameserverAdmins> Admins(const std::string& server) const;
  Result<json::List<models::GameserverAdmin>> UpdateAdmins(
      const std::string& server, const std::vector<models::GameserverAdmin>& admins) const;

  // Console. Reading needs console.read (CONSOLE_READ_CAPABILITY_UNAVAILABLE);
  // a command is trimmed (CONSOLE_COMMAND_REQUIRED when blank) and needs
  // console.write (CONSOLE_WRITE_CAPABILITY_UNAVAILABLE).
  Result<models::GameserverConsoleSnapshot> Console(const std::string& server) const;
  // Whether the platform accepted the refresh; fresh lines come later.
  Result<bool> RefreshConsole(const std::string& server) const;
  Result<models::CustomerOperation> SendConsoleCommand(const std::string& server,
                                                       const std::string& command) const;

  // Files. Root, path, from and to are trimmed. Listing needs a root
  // (FILE_ROOT_REQUIRED) and files.read; reading, downloading and writing
  // need a root and a path (FILE_PATH_REQUIRED), writing also files.write.
  // A delete or rename refuses an empty path (FILE_PATH_REQUIRED) before the
  // token, since an empty path may stand for the whole root. A root's
  // read-only flag is the platform's to enforce.
  Result<json::List<models::GameserverFileRoot>> FileRoots(const std::string& server) const;
  Result<models::GameserverFileList> Files(const std::string& server, const std::string& root,
                                           const std::string& path) const;
  Result<models::GameserverFileRead> ReadFile(const std::string& server, const std::string& root,
                                              const std::string& path) const;
  Result<api::BinaryPayload> DownloadFile(const std::string& server, const std::string& root,
                                          const std::string& path) const;
  // content is the file's bytes as standard Base64, sent as given.
  Status WriteFile(const std::string& server, const std::string& root, const std::string& path,
                   const std::string& content) const;
  Status MakeDirectory(const std::string& server, const std::string& root, const std::string& path) const;
  Status RenameFile(const std::string& server, const std::string& root, const std::string& from,
                    const std::string& to) const;
  Status DeleteFile(const std::string& server, const std::string& root, const std::string& path) const;

  // Logs. The line count is held to 20..500 by the request.
  Result<models::GameserverLogs> Logs(const std::string& server, std::int64_t lines) const;
  Result<bool> RefreshLogs(const std::string& server) const;
  Result<api::BinaryPayload> DownloadLogs(const std::string& server) const;

  // Mods. Both changes need a trimmed mod id (MOD_ID_REQUIRED, before the
  // token) and a stopped server.
  Result<models::GameserverMods> Mods(const std::string& server) const;
  Result<models::GameserverMod> SetModEnabled(const std::string& server, const std::string& mod,
                                              bool enabled) const;
  Status DeleteMod(const std::string& server, const std::string& mod) const;

  // The server (join) password; the status never holds it. version is the
  // status's version as JSON text (PASSWORD_VERSION_INVALID); unless clear,
  // the password is sent untrimmed and must not be empty (PASSWORD_REQUIRED);
  // the server must be stopped.
  Result<models::GameserverPasswordStatus> PasswordStatus(const std::string& server) const;
  Result<models::GameserverPasswordStatus> UpdatePassword(const std::string& server,
                                                          const std::string& version,
                                                          const std::string& password, bool clear) const;

  // SFTP access. A public key is trimmed (SFTP_PUBLIC_KEY_REQUIRED) and its
  // format left to the platform. The private key and the password are handed
  // on as received and never kept or logged.
  Result<models::GameserverSFTP> SFTP(const std::string& server) const;
  Result<models::GameserverSFTP> SetSFTPKey(const std::string& server, const std::string& publicKey) const;
  Result<models::GameserverSFTP> EnableManagedSFTP(const std::string& server) const;
  Status DisableSFTP(const std::string& server) const;
  Result<api::BinaryPayload> DownloadSFTPKey(const std::string& server) const;
  Result<models::GameserverSFTPCredential> SFTPPassword(const std::string& server) const;

 private:
  Result<models::GameserverSummary> lifecycleAction(const std::string& server, std::string_view action,
                                                    bool models::LifecycleCapabilities::*allowed) const;
  Result<models::GameserverSummary> maintenanceAction(const std::string& server,
                                                      std::string_view action) const;

  TokenSource tokenForAPI_;
  api::CustomerClient customer_;
};

}  // namespace tavonix::services
