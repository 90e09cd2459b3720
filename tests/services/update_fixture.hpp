#pragma once

// The update service against an update host over real TLS (a test CA, an
// in-process server) and a fake customer API for the download gate.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/json/record.hpp"
#include "core/sha256.hpp"
#include "models/update.hpp"
#include "services/update_service.hpp"
#include "support/customer_fake.hpp"
#include "support/debian_package.hpp"
#include "support/fake_server.hpp"
#include "support/recording_events.hpp"
#include "support/served_update.hpp"
#include "support/temp_dir.hpp"
#include "support/test_ca.hpp"

namespace tavonix::services {

inline constexpr char currentVersion[] = "0.9.4-beta.2";
inline constexpr char progressEvent[] = "tavonix:update:progress";
inline constexpr const char* packageName = testing::servedPackageName;

inline std::string gateAnswer(bool linuxEnabled) {
  return std::string(R"({"downloads":{"windows_enabled":true,"linux_enabled":)") +
         (linuxEnabled ? "true" : "false") + R"(,"updated_at":"2026-12-01T08:00:00Z"}})";
}

class UpdateServiceTest : public ::testing::Test {
 protected:
  using Handler = testing::FakeServer::Handler;

  UpdateServiceTest()
      : updates_(ca_.certFile(), ca_.keyFile()),
        gate_({{"GET /api/v1/downloads/tavonix", {200, gateAnswer(true)}}}),
        package_(testing::debianPackage()) {
    updates_.handle([this](const testing::RecordedRequest& request, httplib::Response& response) {
      route(request, response);
    });
  }

  // A service for this build's target against the fakes; platform and
  // architecture as given.
  std::unique_ptr<UpdateService> makeService(std::string platform = "linux", std::string caFile = {}) {
    return std::make_unique<UpdateService>(UpdateDependencies{
        .customer = gate_.client(),
        .platform = std::move(platform),
        .architecture = "amd64",
        .updateHost = updates_.hostAndPort(),
        .caFile = caFile.empty() ? ca_.caFile().string() : caFile,
        .currentVersion = currentVersion,
        .tempRoot = temp_.path(),
        .events = &events_,
    });
  }

  std::string port() const { return updates_.hostAndPort().substr(updates_.hostAndPort().find(':') + 1); }
  std::string stableManifestPath(const std::string& platform = "linux") const {
    return "/updates_tavonix/stable/" + platform + "/amd64/manifest.json";
  }
  std::string packagePath() const { return testing::servedPackagePath; }

  // The manifest of the package being served.
  models::TavonixUpdateManifest manifest() const {
    return testing::servedManifest(sha256Hex(package_), static_cast<std::int64_t>(package_.size()),
                                   updates_.url());
  }

  // Answers path with handler; paths without one answer 404.
  void on(const std::string& path, Handler handler) {
    std::lock_guard lock(mu_);
    routes_[path] = std::move(handler);
  }
  void clearRoutes() {
    std::lock_guard lock(mu_);
    routes_.clear();
  }
  void serveManifest(const models::TavonixUpdateManifest& manifest, std::string path = {}) {
    serveText(path.empty() ? stableManifestPath(manifest.Platform) : path, json::encode(manifest));
  }
  void serveText(const std::string& path, std::string body) {
    on(path, [body = std::move(body)](const testing::RecordedRequest&, httplib::Response& response) {
      response.set_content(body, "application/json");
    });
  }
  void servePackage(std::string bytes) {
    on(packagePath(),
       [bytes = std::move(bytes)](const testing::RecordedRequest&, httplib::Response& response) {
         response.set_content(bytes, "application/vnd.debian.binary-package");
       });
  }
  // Half of the package, then nothing until the server stops.
  void serveHalfThenStall(const std::string& path) {
    on(path, [this](const testing::RecordedRequest&, httplib::Response& response) {
      response.set_content_provider(package_.size(), "application/octet-stream",
                                    [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      if (offset == 0)
                                        return sink.write(package_.data(), package_.size() / 2);
                                      updates_.waitForStop();
                                      return false;
                                    });
    });
  }
  void redirect(const std::string& from, std::string to) {
    on(from, [to = std::move(to)](const testing::RecordedRequest&, httplib::Response& response) {
      response.status = 302;
      response.set_header("Location", to);
    });
  }
  // The manifest and its package, as a well-behaved update host serves them.
  void publish() {
    serveManifest(manifest());
    servePackage(package_);
  }

  std::vector<std::string> requestedPaths() const {
    std::vector<std::string> paths;
    for (const auto& request : updates_.requests()) paths.push_back(request.path);
    return paths;
  }

  // The download folders in the temporary folder (links and files of that
  // name left out), sorted.
  std::vector<std::filesystem::path> downloadDirs() const {
    std::vector<std::filesystem::path> dirs;
    for (const auto& entry : std::filesystem::directory_iterator(temp_.path())) {
      if (entry.path().filename().string().starts_with("tavonix-update-") &&
          std::filesystem::is_directory(entry.symlink_status())) {
        dirs.push_back(entry.path());
      }
    }
    std::ranges::sort(dirs);
    return dirs;
  }

  std::vector<models::TavonixUpdateProgress> progress() const {
    std::vector<models::TavonixUpdateProgress> out;
    for (const std::string& text : events_.named(progressEvent)) {
      out.push_back(json::decode<models::TavonixUpdateProgress>(text).value());
    }
    return out;
  }

  testing::TestCA ca_;
  testing::FakeServer updates_;
  testing::CustomerFake gate_;
  testing::RecordingEvents events_;
  testing::TempDir temp_;
  std::string package_;

 private:
  void route(const testing::RecordedRequest& request, httplib::Response& response) {
    Handler handler;
    {
      std::lock_guard lock(mu_);
      const auto found = routes_.find(request.path);
      if (found != routes_.end()) handler = found->second;
    }
    if (handler) {
      handler(request, response);
    } else {
      response.status = 404;
      response.set_content(R"({"error":{"code":"UPDATE_NOT_FOUND","message":"-"}})", "application/json");
    }
  }

  std::mutex mu_;
  std::map<std::string, Handler> routes_;
};

}  // namespace tavonix::services
