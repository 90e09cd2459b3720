/*
 * Calls the per-server endpoints for a game server's password, admin list and SFTP access. Each
 * method builds its URL from gameserverPath, passes it with the token to a shared request helper,
 * and hands back the decoded part or an error; failed JSON calls go through failWrapped with a
 * label for the step. Where the answer wraps the wanted part in an outer JSON object, an envelope
 * struct mirrors that wrapper and its recordOf specialisation ties the JSON key to the member. The
 * methods are const and share no state in this code.
 */
#include <string>

#include "api/customer_client.hpp"
#include "api/customer_gameserver_path.hpp"

namespace tavonix::api {
namespace {

// Serves both the read and the update of the password, since both answers use the same
// server_password wrapper.
struct PasswordEnvelope {
  models::GameserverPasswordStatus ServerPassword;
};

struct AdminListEnvelope {
  json::List<models::GameserverAdmin> Admins;
};

struct SFTPEnvelope {
  models::GameserverSFTP SFTP;
};

struct CredentialEnvelope {
  models::GameserverSFTPCredential Credential;
};

}  // namespace
}  // namespace tavonix::api

namespace tavonix::json {

// The specialisations sit in tavonix::json because a template must be specialised from its own or
// an enclosing namespace. They come before the methods because a specialisation has to be declared
// before the first use that would instantiate it.
template <>
inline const auto recordOf<api::PasswordEnvelope> = record<api::PasswordEnvelope>(
    "passwordEnvelope", field("server_password", &api::PasswordEnvelope::ServerPassword));

template <>
inline const auto recordOf<api::AdminListEnvelope> =
    record<api::AdminListEnvelope>("adminListEnvelope", field("admins", &api::AdminListEnvelope::Admins));

template <>
inline const auto recordOf<api::SFTPEnvelope> =
    record<api::SFTPEnvelope>("sftpEnvelope", field("sftp", &api::SFTPEnvelope::SFTP));

template <>
inline const auto recordOf<api::CredentialEnvelope> = record<api::CredentialEnvelope>(
    "credentialEnvelope", field("credential", &api::CredentialEnvelope::Credential));

}  // namespace tavonix::json

namespace tavonix::api {
namespace {

// Keys ascending, as in every map-built body; the permission level is read but never sent.
json::Value adminMembers(const models::GameserverAdmin& admin) {
  return json::Object{
      {"name", admin.Name}, {"platform", admin.Platform}, {"role", admin.Role}, {"userid", admin.UserID}};
}

}  // namespace

Result<models::GameserverPasswordStatus> CustomerClient::GameserverPassword(const Context& ctx,
                                                                            std::string_view token,
                                                                            std::string_view serverID) const {
  auto answer =
      getJSON<PasswordEnvelope>(ctx, url(gameserverPath(serverID) + "/secrets/server-password"), token);
  // The error check has to come before the member is reached, because answer holds an envelope
  // only on success.
  if (!answer) return failWrapped("gameserver password status", answer.error());
  // A member of a local is not moved implicitly on return, so std::move spares a copy.
  return std::move(answer->ServerPassword);
}

Result<models::GameserverPasswordStatus> CustomerClient::UpdateGameserverPassword(
    const Context& ctx, std::string_view token, std::string_view serverID, const json::Value& expectedVersion,
    const std::optional<std::string>& password, bool clear, std::string_view idempotencyKey) const {
  // A std::map suits a body with an optional key: it keeps the keys sorted whatever the insertion
  // order, so clear ends up ahead of expected_version although it is added later.
  std::map<std::string, json::Value> body{{"expected_version", expectedVersion},
                                          {"idempotency_key", idempotencyKey}};
  // Clearing wins over setting. With clear true and a password given, only clear joins the two
  // fixed keys; with clear false and no password, neither key is sent. The test is on the
  // optional, so a password that is present but empty is still sent.
  if (clear) {
    body.emplace("clear", true);
  } else if (password) {
    body.emplace("password", *password);
  }
  auto answer = sendJSONDecode<PasswordEnvelope>(
      ctx, Method::Put, url(gameserverPath(serverID) + "/secrets/server-password"), token, body);
  if (!answer) return failWrapped("update gameserver password", answer.error());
  return std::move(answer->ServerPassword);
}

Result<models::GameserverAdmins> CustomerClient::GameserverAdmins(const Context& ctx, std::string_view token,
                                                                  std::string_view serverID) const {
  // This answer is decoded straight into the model without an envelope, so the whole result can be
  // returned.
  auto answer = getJSON<models::GameserverAdmins>(ctx, url(gameserverPath(serverID) + "/admins"), token);
  if (!answer) return failWrapped("gameserver admins request", answer.error());
  return answer;
}

// Sends the complete vector it is given, so an empty vector produces an empty admins array. The
// returned list comes from the answer, not from the argument.
Result<json::List<models::GameserverAdmin>> CustomerClient::UpdateGameserverAdmins(
    const Context& ctx, std::string_view token, std::string_view serverID,
    const std::vector<models::GameserverAdmin>& admins, std::string_view idempotencyKey) const {
  json::Array list;
  list.reserve(admins.size());
  for (const models::GameserverAdmin& admin : admins) list.push_back(adminMembers(admin));
  const Body body{{"admins", std::move(list)}, {"idempotency_key", idempotencyKey}};
  auto answer = sendJSONDecode<AdminListEnvelope>(ctx, Method::Put, url(gameserverPath(serverID) + "/admins"),
                                                  token, body);
  if (!answer) return failWrapped("update gameserver admins", answer.error());
  return std::move(answer->Admins);
}

Result<models::GameserverSFTP> CustomerClient::GameserverSFTP(const Context& ctx, std::string_view token,
                                                              std::string_view serverID) const {
  auto answer = getJSON<SFTPEnvelope>(ctx, url(gameserverPath(serverID) + "/sftp"), token);
  if (!answer) return failWrapped("gameserver sftp request", answer.error());
  return std::move(answer->SFTP);
}

Result<models::GameserverSFTP> CustomerClient::SetGameserverSFTPKey(const Context& ctx,
                                                                    std::string_view token,
                                                                    std::string_view serverID,
                                                                    std::string_view publicKey,
                                                                    std::string_view idempotencyKey) const {
  const Body body{{"idempotency_key", idempotencyKey}, {"public_key", publicKey}};
  auto answer =
      sendJSONDecode<SFTPEnvelope>(ctx, Method::Put, url(gameserverPath(serverID) + "/sftp"), token, body);
  if (!answer) return failWrapped("gameserver sftp key update", answer.error());
  return std::move(answer->SFTP);
}

Result<models::GameserverSFTP> CustomerClient::EnableManagedGameserverSFTP(const Context& ctx,
                                                                           std::string_view token,
                                                                           std::string_view serverID) const {
  auto answer =
      sendJSONDecode<SFTPEnvelope>(ctx, Method::Post, url(gameserverPath(serverID) + "/sftp/managed"), token);
  if (!answer) return failWrapped("enable managed gameserver sftp", answer.error());
  return std::move(answer->SFTP);
}

// The SFTP record in the answer is decoded and then dropped, so callers learn only whether the
// call succeeded.
Status CustomerClient::DisableGameserverSFTP(const Context& ctx, std::string_view token,
                                             std::string_view serverID) const {
  auto answer =
      sendJSONDecode<SFTPEnvelope>(ctx, Method::Delete, url(gameserverPath(serverID) + "/sftp"), token);
  if (!answer) return failWrapped("disable gameserver sftp", answer.error());
  return {};
}

Result<BinaryPayload> CustomerClient::DownloadGameserverSFTPKey(const Context& ctx, std::string_view token,
                                                                std::string_view serverID) const {
  // The getBinary result is passed on as it is, so an error gets no step label here.
  return getBinary(ctx, url(gameserverPath(serverID) + "/sftp/key"), token);
}

Result<models::GameserverSFTPCredential> CustomerClient::GameserverSFTPPassword(
    const Context& ctx, std::string_view token, std::string_view serverID) const {
  auto answer = getJSON<CredentialEnvelope>(ctx, url(gameserverPath(serverID) + "/sftp/password"), token);
  if (!answer) return failWrapped("gameserver sftp password", answer.error());
  // A decoded answer is accepted only if it is of the expected kind and carries a value. Kind
  // "sftp_password" with an empty Value fails, and so does any other Kind with a value. The error
  // text is fixed and does not quote what was received.
  const models::GameserverSFTPCredential& credential = answer->Credential;
  if (credential.Kind != "sftp_password" || credential.Value.empty()) {
    return fail("gameserver sftp password: invalid credential response");
  }
  // Moves from answer and not from credential, because moving through a const reference would
  // copy.
  return std::move(answer->Credential);
}

}  // namespace tavonix::api
