#include "core/http/connection_pool.hpp"

namespace tavonix::http {

namespace {

// Far above what the client runs at once: parallel requests and held-open
// streams to one host never wait for each other.
constexpr int maxConnections = 256;
constexpr int maxConnectionsPerHost = 64;

// GIO loads its TLS and proxy modules on first use: a few milliseconds, far
// more under a sanitizer. Done once, before the first exchange starts the
// clock of its limits.
void loadNetworkModules() {
  static const bool loaded = [] {
    g_tls_backend_get_default();
    g_proxy_resolver_get_default();
    return true;
  }();
  static_cast<void>(loaded);
}

SoupSession* newSession(GTlsDatabase* trusted) {
  // Limits are the exchange's own, so sockets get no timeout of their own.
  SoupSession* session =
      soup_session_new_with_options("max-conns", maxConnections, "max-conns-per-host", maxConnectionsPerHost,
                                    "timeout", 0u, "idle-timeout", 60u, nullptr);
  if (trusted != nullptr) soup_session_set_tls_database(session, trusted);
  // A request carries only the headers its caller gave: no Accept-Encoding
  // (and no decoding of the body), no Authorization of the session's own.
  soup_session_remove_feature_by_type(session, SOUP_TYPE_CONTENT_DECODER);
  soup_session_remove_feature_by_type(session, SOUP_TYPE_AUTH_MANAGER);
  return session;
}

}  // namespace

ConnectionPool::~ConnectionPool() {
  for (auto& [caFile, session] : sessions_) g_object_unref(session);
}

Result<SoupSession*> ConnectionPool::session(const std::string& caFile) {
  std::lock_guard lock(mu_);
  if (const auto found = sessions_.find(caFile); found != sessions_.end()) return found->second;
  loadNetworkModules();
  GTlsDatabase* trusted = nullptr;
  if (!caFile.empty()) {
    // Not kept when it fails: the bundle may be there on the next try.
    GError* error = nullptr;
    trusted = g_tls_file_database_new(caFile.c_str(), &error);
    if (trusted == nullptr) {
      std::string reason = std::string("CA bundle not usable: ") + error->message;
      g_error_free(error);
      return fail(std::move(reason));
    }
  }
  SoupSession* created = newSession(trusted);
  if (trusted != nullptr) g_object_unref(trusted);
  sessions_.emplace(caFile, created);
  return created;
}

}  // namespace tavonix::http
