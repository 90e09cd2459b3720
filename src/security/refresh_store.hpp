#pragma once

#include <string>
#include <string_view>

#include "core/error.hpp"

namespace tavonix::security {

// Where the refresh token of the signed-in user is kept.
class RefreshTokenStore {
 public:
  virtual ~RefreshTokenStore() = default;
  // The stored token; secureCredentialNotFound() itself when none is stored.
  virtual Result<std::string> Get() = 0;
  // Creates or replaces the stored token.
  virtual Status Set(std::string_view token) = 0;
  // Removes the stored token; a missing one is no error.
  virtual Status Delete() = 0;
};

// The distinguished not-found error, text "secure credential not found".
// One shared value: compare with same() (or is() through wrappers).
const Error& secureCredentialNotFound();

// The account name of the credential-store entry.
inline constexpr std::string_view refreshTokenAccount = "halvenkor-refresh-token";

// RefreshTokenStore over the system's credential store (platform::keyring),
// at service = the build's application name ("Tavonix") and account
// "halvenkor-refresh-token". Nothing is cached; safe for concurrent use.
// Errors of the store are returned with its own text (never the token).
class KeyringRefreshTokenStore final : public RefreshTokenStore {
 public:
  Result<std::string> Get() override;
  Status Set(std::string_view token) override;
  Status Delete() override;
};

}  // namespace tavonix::security
