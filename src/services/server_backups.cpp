// Backups of ServerService: list, create, restore, delete and download.

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "core/text.hpp"
#include "services/server_gates.hpp"
#include "services/server_service.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

constexpr auto listDeadline = 20s;
constexpr auto actionDeadline = 30s;
// Covers the whole transfer of a backup, so it is four times the 30 seconds given to an action.
constexpr auto downloadDeadline = 120s;
// Sent with the list request; Backups asks for no further page beyond it.
constexpr std::int64_t listLimit = 200;

// Owns its strings, so the ids stay valid whatever happens to the views they were trimmed from.
struct BackupIDs {
  std::string server;
  std::string backup;
};

// Both ids trimmed, the server's checked first.
Result<BackupIDs> requiredIDs(std::string_view server, std::string_view backup) {
  auto serverID = requiredServerID(server);
  if (!serverID) return fail(serverID.error());
  const std::string_view backupID = trimSpace(backup);
  // A backup id of blanks alone is refused here, before any token is fetched.
  if (backupID.empty()) return fail("BACKUP_ID_REQUIRED");
  return BackupIDs{std::move(*serverID), std::string(backupID)};
}

// Spelled out at each call, where a bare bool would not show which way the gate goes.
enum class WhileRunning { Allowed, Refused };

// The detail read and the gate of a backup action: its capability, then,
// where a running server must not be touched, the running test.
Result<GatedScope> backupGate(const TokenSource& tokenForAPI, const api::CustomerClient& customer,
                              std::string_view serverID, bool models::BackupCapabilities::*allowed,
                              WhileRunning whileRunning) {
  // The scope inside the result is reused for the action itself, so the action runs on the token
  // and context obtained here.
  auto gate = readForGate(tokenForAPI, customer, serverID, actionDeadline);
  if (!gate) return gate;
  // The member pointer picks the flag to read: with &BackupCapabilities::Restore this tests
  // Capabilities.Backups.Restore. One gate can so serve create, restore and delete.
  if (!(gate->detail.Capabilities.Backups.*allowed)) return fail("BACKUP_CAPABILITY_UNAVAILABLE");
  if (whileRunning == WhileRunning::Refused) {
    // Comes after the capability, so a running server that also lacks the capability reports the
    // missing capability.
    if (auto stopped = requireStopped(gate->detail); !stopped) return fail(stopped.error());
  }
  return gate;
}

}  // namespace

// Does not use backupGate, because listing has its own error code and the shorter list deadline,
// and it works on a running server.
Result<json::List<models::GameserverBackup>> ServerService::Backups(const std::string& server) const {
  auto id = requiredServerID(server);
  if (!id) return fail(id.error());
  auto gate = readForGate(tokenForAPI_, customer_, *id, listDeadline);
  if (!gate) return fail(gate.error());
  if (!gate->detail.Capabilities.Backups.List) return fail("BACKUP_LIST_CAPABILITY_UNAVAILABLE");
  return customer_.GameserverBackups(gate->scope.ctx, gate->scope.token, *id, listLimit);
}

// Needs the Create capability and a stopped server; both are checked on the same detail read.
Result<models::GameserverBackup> ServerService::CreateBackup(const std::string& server) const {
  auto id = requiredServerID(server);
  if (!id) return fail(id.error());
  auto gate =
      backupGate(tokenForAPI_, customer_, *id, &models::BackupCapabilities::Create, WhileRunning::Refused);
  if (!gate) return fail(gate.error());
  return customer_.CreateGameserverBackup(gate->scope.ctx, gate->scope.token, *id);
}

// Both ids are checked before the gate, so a missing backup id is reported even when the server is
// running.
Result<models::GameserverBackup> ServerService::RestoreBackup(const std::string& server,
                                                              const std::string& backup) const {
  auto ids = requiredIDs(server, backup);
  if (!ids) return fail(ids.error());
  auto gate = backupGate(tokenForAPI_, customer_, ids->server, &models::BackupCapabilities::Restore,
                         WhileRunning::Refused);
  if (!gate) return fail(gate.error());
  return customer_.RestoreGameserverBackup(gate->scope.ctx, gate->scope.token, ids->server, ids->backup);
}

// The one gated action that a running server does not block; the Delete capability is still
// required.
Result<models::GameserverBackup> ServerService::DeleteBackup(const std::string& server,
                                                             const std::string& backup) const {
  auto ids = requiredIDs(server, backup);
  if (!ids) return fail(ids.error());
  auto gate = backupGate(tokenForAPI_, customer_, ids->server, &models::BackupCapabilities::Delete,
                         WhileRunning::Allowed);
  if (!gate) return fail(gate.error());
  return customer_.DeleteGameserverBackup(gate->scope.ctx, gate->scope.token, ids->server, ids->backup);
}

// Reads no server detail, so neither a capability nor the running state is tested here, and the
// token is fetched directly.
Result<api::BinaryPayload> ServerService::DownloadBackup(const std::string& server,
                                                         const std::string& backup) const {
  auto ids = requiredIDs(server, backup);
  if (!ids) return fail(ids.error());
  auto scope = tokenAndContext(tokenForAPI_, downloadDeadline);
  if (!scope) return fail(scope.error());
  return customer_.DownloadGameserverBackup(scope->ctx, scope->token, ids->server, ids->backup);
}

}  // namespace tavonix::services
