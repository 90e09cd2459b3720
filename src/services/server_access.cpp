// Access to a game server through ServerService: in-game admins, the server
// (join) password and SFTP. Passwords and keys pass through to the caller;
// none of them is kept, logged or put into an error.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "api/idempotency.hpp"
#include "core/json/text.hpp"
#include "core/text.hpp"
#include "services/server_gates.hpp"
#include "services/server_service.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

constexpr auto readDeadline = 20s;
constexpr auto changeDeadline = 25s;
// Longer than for the other reads here, as the reply carries a file rather than a few fields.
constexpr auto keyDownloadDeadline = 30s;
// Inclusive: 20 entries pass and 21 are refused.
constexpr std::size_t adminLimit = 20;

}  // namespace

// The request uses the id that callForServer hands to the lambda, not the raw server argument.
Result<models::GameserverAdmins> ServerService::Admins(const std::string& server) const {
  return callForServer(tokenForAPI_, server, readDeadline,
                       [this](const CallScope& scope, const std::string& id) {
                         return customer_.GameserverAdmins(scope.ctx, scope.token, id);
                       });
}

// Replaces the list only on a stopped server. The id and the entry count are checked first, so a
// bad call costs no token and no request.
Result<json::List<models::GameserverAdmin>> ServerService::UpdateAdmins(
    const std::string& server, const std::vector<models::GameserverAdmin>& admins) const {
  auto id = requiredServerID(server);
  if (!id) return fail(id.error());
  // The entries themselves are the platform's to judge; an empty list clears.
  if (admins.size() > adminLimit) return fail("ADMINS_LIMIT_EXCEEDED");
  auto gate = readForGate(tokenForAPI_, customer_, *id, changeDeadline);
  if (!gate) return fail(gate.error());
  // Judged on the detail just read. The change then reuses that read's token and context instead
  // of fetching new ones.
  if (auto stopped = requireStopped(gate->detail); !stopped) return fail(stopped.error());
  // Made after the checks, so a refused call uses no key. Each call gets a new one, so calling
  // this again is a separate change, not a repeat of the first.
  auto key = api::newIdempotencyKey();
  if (!key) return fail(key.error());
  return customer_.UpdateGameserverAdmins(gate->scope.ctx, gate->scope.token, *id, admins, *key);
}

Result<models::GameserverPasswordStatus> ServerService::PasswordStatus(const std::string& server) const {
  return callForServer(tokenForAPI_, server, readDeadline,
                       [this](const CallScope& scope, const std::string& id) {
                         return customer_.GameserverPassword(scope.ctx, scope.token, id);
                       });
}

// clear wins over password: with clear set, an empty password is accepted and "abc" is ignored.
// Without it, a password of two blanks is accepted, and only a truly empty one is refused. The
// server must be stopped in both cases.
Result<models::GameserverPasswordStatus> ServerService::UpdatePassword(const std::string& server,
                                                                       const std::string& version,
                                                                       const std::string& password,
                                                                       bool clear) const {
  auto id = requiredServerID(server);
  if (!id) return fail(id.error());
  // As for the settings: the version goes back exactly as the platform sent it.
  auto expectedVersion = json::parse(version, json::Trailing::Reject);
  // Anything after the JSON value is refused, so 3 passes and 3 4 does not. The parser's own error
  // is replaced by a fixed code.
  if (!expectedVersion) return fail("PASSWORD_VERSION_INVALID");
  // Not trimmed: blanks may belong to the password.
  if (!clear && password.empty()) return fail("PASSWORD_REQUIRED");
  auto gate = readForGate(tokenForAPI_, customer_, *id, changeDeadline);
  if (!gate) return fail(gate.error());
  if (auto stopped = requireStopped(gate->detail); !stopped) return fail(stopped.error());
  auto key = api::newIdempotencyKey();
  if (!key) return fail(key.error());
  // Clearing sends no password, whatever was typed.
  const std::optional<std::string> newPassword = clear ? std::nullopt : std::optional<std::string>(password);
  // The parsed version goes along with the change, so the platform can tell which state of the
  // password the caller had seen.
  return customer_.UpdateGameserverPassword(gate->scope.ctx, gate->scope.token, *id, *expectedVersion,
                                            newPassword, clear, *key);
}

Result<models::GameserverSFTP> ServerService::SFTP(const std::string& server) const {
  return callForServer(tokenForAPI_, server, readDeadline,
                       [this](const CallScope& scope, const std::string& id) {
                         return customer_.GameserverSFTP(scope.ctx, scope.token, id);
                       });
}

// Unlike the admin and password changes, this reads no server detail and needs no stopped server,
// so it takes its scope straight from tokenAndContext.
Result<models::GameserverSFTP> ServerService::SetSFTPKey(const std::string& server,
                                                         const std::string& publicKey) const {
  auto id = requiredServerID(server);
  if (!id) return fail(id.error());
  // The key's format is the platform's to judge.
  const std::string_view key = trimSpace(publicKey);
  // Tested after trimming, so a key of blanks or line breaks alone counts as missing. key is a
  // view into publicKey, which stays alive until the request returns.
  if (key.empty()) return fail("SFTP_PUBLIC_KEY_REQUIRED");
  auto scope = tokenAndContext(tokenForAPI_, changeDeadline);
  if (!scope) return fail(scope.error());
  auto idempotencyKey = api::newIdempotencyKey();
  if (!idempotencyKey) return fail(idempotencyKey.error());
  return customer_.SetGameserverSFTPKey(scope->ctx, scope->token, *id, key, *idempotencyKey);
}

// Goes out without an idempotency key, unlike SetSFTPKey, and with the deadline of a change
// because it alters the server's access.
Result<models::GameserverSFTP> ServerService::EnableManagedSFTP(const std::string& server) const {
  return callForServer(tokenForAPI_, server, changeDeadline,
                       [this](const CallScope& scope, const std::string& id) {
                         return customer_.EnableManagedGameserverSFTP(scope.ctx, scope.token, id);
                       });
}

// The request's Status is returned as it is; there is no payload on success.
Status ServerService::DisableSFTP(const std::string& server) const {
  return callForServer(tokenForAPI_, server, changeDeadline,
                       [this](const CallScope& scope, const std::string& id) {
                         return customer_.DisableGameserverSFTP(scope.ctx, scope.token, id);
                       });
}

// Returns the payload to the caller without writing it to disk.
Result<api::BinaryPayload> ServerService::DownloadSFTPKey(const std::string& server) const {
  return callForServer(tokenForAPI_, server, keyDownloadDeadline,
                       [this](const CallScope& scope, const std::string& id) {
                         return customer_.DownloadGameserverSFTPKey(scope.ctx, scope.token, id);
                       });
}

// Only reads the credential, hence the shorter read deadline.
Result<models::GameserverSFTPCredential> ServerService::SFTPPassword(const std::string& server) const {
  return callForServer(tokenForAPI_, server, readDeadline,
                       [this](const CallScope& scope, const std::string& id) {
                         return customer_.GameserverSFTPPassword(scope.ctx, scope.token, id);
                       });
}

}  // namespace tavonix::services
