#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.hpp"

namespace tavonix::platform::keyring {

// One generic secret per (service, account) in the system's credential store:
// on Linux the Secret Service (libsecret; gnome-keyring, KWallet, KeePassXC…)
// in the default collection, as an item with the attributes
// service=<service> and username=<account> (so `secret-tool lookup service Tavonix username
// halvenkor-refresh-token` finds it). Calls block until the store answers;
// libsecret makes them safe from any thread. Errors carry the store's text,
// never the secret.

// The secret, or nullopt when there is no entry.
Result<std::optional<std::string>> getSecret(std::string_view service, std::string_view account);

// Creates or replaces the entry.
Status setSecret(std::string_view service, std::string_view account, std::string_view secret);

// Removes the entry; true when there was one. A missing entry is no error.
Result<bool> deleteSecret(std::string_view service, std::string_view account);

// The Windows credential store takes at most 2560 bytes per secret; the
// Secret Service has no such limit. The limit of this build's store
// (nullopt: none) and the check setSecret applies with it.
inline constexpr std::size_t windowsCredentialSecretLimit = 2560;
std::optional<std::size_t> secretSizeLimit();
// "data passed to Set was too big" when the secret exceeds the limit.
Status checkSecretSize(std::string_view secret, std::optional<std::size_t> limit);

}  // namespace tavonix::platform::keyring
