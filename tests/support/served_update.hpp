#pragma once

// The release the tests' and the benchmark's update host serves: its package
// name, where the package lies and the manifest that describes it.

#include <cstdint>
#include <string>

#include "models/update.hpp"

namespace tavonix::testing {

inline constexpr char servedPackageName[] = "tavonix_0.9.5-1_amd64.deb";
inline constexpr char servedPackagePath[] = "/updates_tavonix/stable/linux/amd64/tavonix_0.9.5-1_amd64.deb";

// The manifest of a package with this digest and size, downloaded from the
// host at hostURL.
inline models::TavonixUpdateManifest servedManifest(const std::string& sha256, std::int64_t sizeBytes,
                                                    const std::string& hostURL) {
  return models::TavonixUpdateManifest{
      .Product = "tavonix",
      .Version = "0.9.5",
      .PackageVersion = "0.9.5-1",
      .Platform = "linux",
      .Architecture = "amd64",
      .Filename = servedPackageName,
      .SHA256 = sha256,
      .SizeBytes = sizeBytes,
      .PublishedAt = "2026-12-12T10:00:00Z",
      .Notes = "Neu: Sprachchat",
      .DownloadURL = hostURL + servedPackagePath,
      .MinimumSupportedVersion = "0.9.0",
      .Mandatory = false,
  };
}

}  // namespace tavonix::testing
