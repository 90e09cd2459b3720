// An update host's manifest: decoded as one JSON value, then checked for
// this client's platform. A manifest that passes hands its download address
// to the downloader, so it must name https on the update host below the
// installer folder, a bare file name and a version that orders like one.
// Version texts also come from the manifest alone: ordering any two must be
// consistent both ways.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/http/url_parts.hpp"
#include "services/update_manifest.hpp"
#include "services/update_version.hpp"

namespace {

constexpr std::string_view updateHost = "updates.example.test";

void checkOrdering(std::string_view a, std::string_view b) {
  if (tavonix::services::compareSemver(a, a) != 0) __builtin_trap();
  if (tavonix::services::compareSemver(a, b) != -tavonix::services::compareSemver(b, a)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavonix;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const auto manifest = services::decodeUpdateManifest(body);
  if (!manifest) {
    if (manifest.error().text().empty()) __builtin_trap();
    return 0;
  }
  checkOrdering(manifest->Version, manifest->PackageVersion);
  if (manifest->MinimumSupportedVersion) checkOrdering(manifest->Version, *manifest->MinimumSupportedVersion);

  for (const auto& [platform, architecture] : {std::pair{"linux", "amd64"}, std::pair{"windows", "amd64"}}) {
    if (!services::validateUpdateManifest(platform, architecture, *manifest, updateHost)) continue;
    if (!services::parseSemver(manifest->Version)) __builtin_trap();
    if (manifest->SizeBytes < 1) __builtin_trap();
    const auto url = http::parseURL(manifest->DownloadURL);
    if (!url || url->scheme != "https" || url->userInfo) __builtin_trap();
    // Host names match in any letter case.
    std::string host = url->hostAndPort();
    std::ranges::transform(host, host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host != updateHost) __builtin_trap();
    if (!url->path.starts_with("/updates_tavonix/")) __builtin_trap();
    if (manifest->Filename.find_first_of("/\\") != std::string::npos) __builtin_trap();
  }
  return 0;
}
