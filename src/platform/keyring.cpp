#include "platform/keyring.hpp"

#include <libsecret/secret.h>

#include <memory>
#include <string>

namespace tavonix::platform::keyring {
namespace {

// Matches items stored by other programs under the same attributes
// (DONT_MATCH_NAME), as generic secret-tool items are.
const SecretSchema* schema() {
  static const SecretSchema s = {"org.freedesktop.Secret.Generic",
                                 SECRET_SCHEMA_DONT_MATCH_NAME,
                                 {
                                     {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                     {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                     {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                 },
                                 0,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 nullptr};
  return &s;
}

struct ErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

struct ValueUnref {
  void operator()(SecretValue* v) const { secret_value_unref(v); }
};
using ValuePtr = std::unique_ptr<SecretValue, ValueUnref>;

Error storeError(const ErrorPtr& error, std::string_view fallback) {
  if (error && error->message != nullptr && *error->message != '\0') return Error::code(error->message);
  return Error::code(std::string(fallback));
}

}  // namespace

std::optional<std::size_t> secretSizeLimit() {
#ifdef _WIN32
  return windowsCredentialSecretLimit;
#else
  return std::nullopt;
#endif
}

Status checkSecretSize(std::string_view secret, std::optional<std::size_t> limit) {
  if (limit && secret.size() > *limit) return fail("data passed to Set was too big");
  return {};
}

Result<std::optional<std::string>> getSecret(std::string_view service, std::string_view account) {
  const std::string s(service);
  const std::string a(account);
  GError* raw = nullptr;
  ValuePtr value(secret_password_lookup_binary_sync(schema(), nullptr, &raw, "service", s.c_str(), "username",
                                                    a.c_str(), nullptr));
  ErrorPtr error(raw);
  if (error) return fail(storeError(error, "secret service lookup failed"));
  if (!value) return std::optional<std::string>();
  gsize length = 0;
  const gchar* bytes = secret_value_get(value.get(), &length);
  return std::optional<std::string>(std::string(bytes, length));
}

Status setSecret(std::string_view service, std::string_view account, std::string_view secret) {
  if (auto ok = checkSecretSize(secret, secretSizeLimit()); !ok) return ok;
  const std::string s(service);
  const std::string a(account);
  const std::string label = "Password for '" + a + "' on '" + s + "'";
  ValuePtr value(secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
  GError* raw = nullptr;
  const gboolean stored =
      secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.get(),
                                        nullptr, &raw, "service", s.c_str(), "username", a.c_str(), nullptr);
  ErrorPtr error(raw);
  if (error || !stored) return fail(storeError(error, "secret service store failed"));
  return {};
}

Result<bool> deleteSecret(std::string_view service, std::string_view account) {
  const std::string s(service);
  const std::string a(account);
  GError* raw = nullptr;
  const gboolean removed = secret_password_clear_sync(schema(), nullptr, &raw, "service", s.c_str(),
                                                      "username", a.c_str(), nullptr);
  ErrorPtr error(raw);
  if (error) return fail(storeError(error, "secret service delete failed"));
  return removed != FALSE;
}

}  // namespace tavonix::platform::keyring
