#include "services/update_manifest.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "core/http/url_parts.hpp"
#include "core/json/record.hpp"
#include "core/text.hpp"
#include "core/time.hpp"
#include "services/update_fetch.hpp"
#include "services/update_version.hpp"

namespace tavonix::services {
namespace {

constexpr std::int64_t packageSizeLimit = 512LL * 1024 * 1024;
constexpr std::string_view downloadPathPrefix = "/updates_tavonix/";

bool blank(std::string_view text) {
  return trimSpace(text).empty();
}

bool hexDigest(std::string_view text) {
  return text.size() == 64 && std::ranges::all_of(text, [](unsigned char c) { return std::isxdigit(c); });
}

// Nothing but a file name: no directory and no drive or volume in front.
bool bareFileName(std::string_view name) {
  if (blank(name) || name.find_first_of("/\\") != std::string_view::npos) return false;
  const char first = name.front();
  const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
  return !(letter && name.size() >= 2 && name[1] == ':');
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && asciiLower(text.substr(text.size() - suffix.size())) == suffix;
}

bool platformExtension(std::string_view platform, std::string_view filename) {
  if (platform == "linux") return endsWithIgnoringCase(filename, ".deb");
  if (platform == "windows") return endsWithIgnoringCase(filename, ".exe");
  return true;
}

std::string_view lastElement(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

Result<models::TavonixUpdateManifest> decodeUpdateManifest(std::string_view body) {
  auto manifest = json::decode<models::TavonixUpdateManifest>(body, json::Trailing::Ignore);
  if (!manifest) return failWrapped("UPDATE_MANIFEST_INVALID_JSON", manifest.error());
  // The first value read; whatever follows it but white space is too much.
  if (!json::parse(body, json::Trailing::Reject)) return fail("UPDATE_MANIFEST_TRAILING_DATA");
  return manifest;
}

Status validateUpdateManifest(std::string_view platform, std::string_view architecture,
                              const models::TavonixUpdateManifest& manifest, std::string_view updateHost) {
  if (manifest.Product != "tavonix") return fail("UPDATE_PRODUCT_MISMATCH");
  if (manifest.Platform != platform || manifest.Architecture != architecture) {
    return fail("UPDATE_TARGET_MISMATCH");
  }
  if (!parseSemver(manifest.Version)) return fail("UPDATE_VERSION_INVALID");
  if (blank(manifest.PackageVersion)) return fail("UPDATE_PACKAGE_VERSION_MISSING");
  if (manifest.SizeBytes < 1 || manifest.SizeBytes > packageSizeLimit) return fail("UPDATE_SIZE_INVALID");
  if (!hexDigest(manifest.SHA256)) return fail("UPDATE_SHA256_INVALID");
  if (!bareFileName(manifest.Filename)) return fail("UPDATE_FILENAME_INVALID");
  if (!platformExtension(platform, manifest.Filename)) return fail("UPDATE_FILENAME_PLATFORM_MISMATCH");

  const auto url = http::parseURL(manifest.DownloadURL);
  if (!url || url->userInfo || url->query || url->fragment ||
      !onUpdateHost(updateHost, manifest.DownloadURL)) {
    return fail("UPDATE_DOWNLOAD_URL_INVALID");
  }
  if (!url->path.starts_with(downloadPathPrefix) || lastElement(url->unescapedPath) != manifest.Filename) {
    return fail("UPDATE_DOWNLOAD_PATH_INVALID");
  }

  if (!manifest.PublishedAt.empty() && !parseRFC3339(manifest.PublishedAt)) {
    return fail("UPDATE_PUBLISHED_AT_INVALID");
  }
  const auto& minimum = manifest.MinimumSupportedVersion;
  if (minimum && !blank(*minimum) && !parseSemver(*minimum)) return fail("UPDATE_MINIMUM_VERSION_INVALID");
  return {};
}

}  // namespace tavonix::services
