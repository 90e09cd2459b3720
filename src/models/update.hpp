#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"

namespace tavonix::models {

// The update host's manifest of the newest client for one platform; also
// handed to the front end inside TavonixUpdateCheck.
struct TavonixUpdateManifest {
  std::string Product;
  std::string Version;
  std::string PackageVersion;
  std::string Platform;
  std::string Architecture;
  std::string Filename;
  std::string SHA256;
  std::int64_t SizeBytes = 0;
  std::string PublishedAt;
  std::string Notes;
  std::string DownloadURL;
  std::optional<std::string> MinimumSupportedVersion;
  bool Mandatory = false;
};

// What an update check found.
struct TavonixUpdateCheck {
  std::string CurrentVersion;
  bool UpdateAvailable = false;
  bool Required = false;
  std::optional<TavonixUpdateManifest> Manifest;
  bool DownloadGateKnown = false;
  bool DownloadEnabled = false;
  std::string DownloadGateUpdatedAt;
};

// The downloaded and verified installer, as the front end sees it.
struct TavonixPreparedUpdate {
  std::string Version;
  std::string Filename;
  std::string SHA256;
  std::int64_t SizeBytes = 0;
  std::string Platform;
  std::string Architecture;
};

// The data of "tavonix:update:progress".
struct TavonixUpdateProgress {
  std::string Phase;  // "download" or "verify"
  std::int64_t ReceivedBytes = 0;
  std::int64_t TotalBytes = 0;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::TavonixUpdateManifest> = record<models::TavonixUpdateManifest>(
    "TavonixUpdateManifest", field("product", &models::TavonixUpdateManifest::Product),
    field("version", &models::TavonixUpdateManifest::Version),
    field("package_version", &models::TavonixUpdateManifest::PackageVersion),
    field("platform", &models::TavonixUpdateManifest::Platform),
    field("architecture", &models::TavonixUpdateManifest::Architecture),
    field("filename", &models::TavonixUpdateManifest::Filename),
    field("sha256", &models::TavonixUpdateManifest::SHA256),
    field("size_bytes", &models::TavonixUpdateManifest::SizeBytes),
    field("published_at", &models::TavonixUpdateManifest::PublishedAt),
    field("notes", &models::TavonixUpdateManifest::Notes),
    field("download_url", &models::TavonixUpdateManifest::DownloadURL),
    field("minimum_supported_version", &models::TavonixUpdateManifest::MinimumSupportedVersion,
          omitWhenAbsent),
    field("mandatory", &models::TavonixUpdateManifest::Mandatory, omitWhenAbsent));

template <>
inline const auto recordOf<models::TavonixUpdateCheck> = record<models::TavonixUpdateCheck>(
    "TavonixUpdateCheck", field("current_version", &models::TavonixUpdateCheck::CurrentVersion),
    field("update_available", &models::TavonixUpdateCheck::UpdateAvailable),
    field("required", &models::TavonixUpdateCheck::Required),
    field("manifest", &models::TavonixUpdateCheck::Manifest, omitWhenAbsent),
    field("download_gate_known", &models::TavonixUpdateCheck::DownloadGateKnown),
    field("download_enabled", &models::TavonixUpdateCheck::DownloadEnabled),
    field("download_gate_updated_at", &models::TavonixUpdateCheck::DownloadGateUpdatedAt, omitWhenAbsent));

template <>
inline const auto recordOf<models::TavonixPreparedUpdate> = record<models::TavonixPreparedUpdate>(
    "TavonixPreparedUpdate", field("version", &models::TavonixPreparedUpdate::Version),
    field("filename", &models::TavonixPreparedUpdate::Filename),
    field("sha256", &models::TavonixPreparedUpdate::SHA256),
    field("size_bytes", &models::TavonixPreparedUpdate::SizeBytes),
    field("platform", &models::TavonixPreparedUpdate::Platform),
    field("architecture", &models::TavonixPreparedUpdate::Architecture));

template <>
inline const auto recordOf<models::TavonixUpdateProgress> = record<models::TavonixUpdateProgress>(
    "TavonixUpdateProgress", field("phase", &models::TavonixUpdateProgress::Phase),
    field("received_bytes", &models::TavonixUpdateProgress::ReceivedBytes),
    field("total_bytes", &models::TavonixUpdateProgress::TotalBytes));

}  // namespace tavonix::json
