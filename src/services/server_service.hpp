#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "api/customer_client.hpp"
#include "core/error.hpp"
#include "core/json/record.hpp"
#include "core/json/value.hpp"
#include "models/gameserver.hpp"
#include "models/gameserver_connection.hpp"
#include "models/gameserver_metrics.hpp"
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

 private:
  Result<models::GameserverSummary> lifecycleAction(const std::string& server, std::string_view action,
                                                    bool models::LifecycleCapabilities::*allowed) const;
  Result<models::GameserverSummary> maintenanceAction(const std::string& server,
                                                      std::string_view action) const;

  TokenSource tokenForAPI_;
  api::CustomerClient customer_;
};

}  // namespace tavonix::services
