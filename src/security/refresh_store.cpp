/*
 * Maps the token operations onto one keyring entry. A lookup that works but finds nothing becomes
 * a shared sentinel error, so callers can tell it from a failing keyring.
 */
#include "security/refresh_store.hpp"

#include "platform/keyring.hpp"
#include "tavonix/build_config.hpp"

namespace tavonix::security {

const Error& secureCredentialNotFound() {
  // Built once, on first use and thread-safely, so callers compare against the same object.
  static const Error sentinel = Error::code("secure credential not found");
  return sentinel;
}

Result<std::string> KeyringRefreshTokenStore::Get() {
  auto secret = platform::keyring::getSecret(build::appName, refreshTokenAccount);
  if (!secret) return fail(secret.error());
  if (!*secret) return fail(secureCredentialNotFound());
  return std::move(**secret);
}

Status KeyringRefreshTokenStore::Set(std::string_view token) {
  return platform::keyring::setSecret(build::appName, refreshTokenAccount, token);
}

Status KeyringRefreshTokenStore::Delete() {
  auto removed = platform::keyring::deleteSecret(build::appName, refreshTokenAccount);
  if (!removed) return fail(removed.error());
  return {};
}

}  // namespace tavonix::security
