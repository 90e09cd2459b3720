#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "api/customer_client.hpp"
#include "bridge/event_sink.hpp"
#include "core/context.hpp"
#include "core/error.hpp"
#include "models/update.hpp"
#include "services/update_fetch.hpp"
#include "tavonix/build_config.hpp"
#include "tavonix/update_ca.hpp"

namespace tavonix::services {

// What the update service works with; the defaults are this build's.
struct UpdateDependencies {
  // Asked for the download gate only.
  api::CustomerClient customer;
  std::string platform = std::string(build::operatingSystemID);
  std::string architecture = std::string(build::architectureID);
  // "host[:port]" of the update host.
  std::string updateHost = std::string(build::updateHost);
  // CA bundle trusted for the update host; empty for the system's.
  std::string caFile = std::string(build::updateCAFile);
  std::string currentVersion = std::string(build::version);
  // Where download folders are made; empty for the system's temporary folder.
  std::filesystem::path tempRoot;
  // Receives "tavonix:update:progress"; may be null.
  bridge::EventSink* events = nullptr;
};

// The bound service of the self-update: checks the update host for a newer
// client, downloads and verifies its installer into a private temporary
// folder and starts it. Safe for concurrent calls; only the prepared update
// is shared state.
class UpdateService {
 public:
  explicit UpdateService(UpdateDependencies dependencies);
  UpdateService(const UpdateService&) = delete;
  UpdateService& operator=(const UpdateService&) = delete;

  // The download gate, then the manifest, within 20 s.
  Result<models::TavonixUpdateCheck> Latest(const Context& ctx) const;
  // Gate, manifest and installer within 10 minutes; the installer is checked
  // (size, SHA-256, package type) and kept as the prepared update. While the
  // body arrives, "tavonix:update:progress" reports it; cancelling the call
  // stops the transfer and removes the folder.
  Result<models::TavonixPreparedUpdate> DownloadLatest(const Context& ctx);
  // Starts the prepared installer without waiting for it.
  Status InstallPrepared() const;

 private:
  struct Prepared {
    models::TavonixUpdateManifest manifest;
    std::filesystem::path path;
    std::filesystem::path tempDir;
  };
  struct Gate {
    bool enabled = true;
    bool known = false;
    std::string updatedAt;
  };

  Result<Gate> downloadGate(const Context& ctx) const;
  Result<models::TavonixUpdateManifest> fetchManifest(const Context& ctx) const;
  Result<std::optional<models::TavonixUpdateManifest>> fetchManifestURL(const Context& ctx,
                                                                        const std::string& url) const;
  Status downloadFile(const Context& ctx, const std::filesystem::path& target,
                      const models::TavonixUpdateManifest& manifest) const;
  void emitProgress(std::string_view phase, std::int64_t received, std::int64_t total) const;
  // A new private folder for one download, registered as in use; our
  // earlier folders that nothing uses any more are removed first.
  Result<std::filesystem::path> makeDownloadDir();
  // The download is over: the folder is no longer in use, and removed when
  // the download failed.
  void releaseDownloadDir(const std::filesystem::path& dir, bool remove);
  // Caller holds dirsMu_.
  void removeLeftovers(const std::filesystem::path& root);
  void cleanupPrepared();

  UpdateDependencies deps_;
  UpdateFetcher manifests_;
  UpdateFetcher installers_;

  mutable std::mutex mu_;  // guards prepared_
  std::optional<Prepared> prepared_;

  // Guards active_ (the folders of running downloads) and makes creating a
  // folder and sweeping leftovers one step each.
  std::mutex dirsMu_;
  std::set<std::filesystem::path> active_;
};

}  // namespace tavonix::services
