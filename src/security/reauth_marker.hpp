#pragma once

#include <filesystem>
#include <string_view>

#include "core/error.hpp"

namespace tavonix::security {

// Whether the next sign-in must ask for the password again.
class ReauthMarkerStore {
 public:
  virtual ~ReauthMarkerStore() = default;
  virtual Result<bool> Pending() = 0;
  virtual Status Mark() = 0;
  // Removes the marker; a missing one is no error.
  virtual Status Clear() = 0;
};

// ReauthMarkerStore over one file whose existence is the marker. Mark
// replaces the file atomically with "1\n" (mode 0600), creating missing
// folders owner-only (0700). No locks, no caching. Error texts name the
// operation and the path ("stat <path>: <reason>").
class FileReauthMarkerStore final : public ReauthMarkerStore {
 public:
  explicit FileReauthMarkerStore(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }

  Result<bool> Pending() override;
  Status Mark() override;
  Status Clear() override;

 private:
  std::filesystem::path path_;
};

// The store at <userConfigDir()>/<appName>/auth/force-reauth; touches no file.
FileReauthMarkerStore NewReauthMarkerStore(std::string_view appName);

}  // namespace tavonix::security
