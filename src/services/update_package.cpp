#include "services/update_package.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace tavonix::services {
namespace {

constexpr std::string_view arMagic = "!<arch>\n";
// An ar member header: name (16), date (12), owner (6), group (6), mode (8),
// size (10) and the two bytes "`\n".
constexpr std::size_t arHeaderSize = 60;
constexpr std::size_t arNameSize = 16;
constexpr std::size_t arSizeOffset = 48;
constexpr std::size_t arSizeSize = 10;

// The file's first `count` bytes (fewer when it is shorter), or the reason it
// cannot be read.
Result<std::string> readPrefix(const std::filesystem::path& path, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("open " + path.string() + ": " + std::strerror(errno));
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  if (in.bad()) return fail("read " + path.string() + ": " + std::strerror(errno));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

std::string_view trimTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

Status verifyPlatformPackage(const std::filesystem::path& path, const models::TavonixUpdateManifest& manifest,
                             std::string_view hostSystem) {
  if (manifest.Platform == "windows") return verifyPEFile(path);
  if (manifest.Platform == "linux") {
    if (hostSystem != "linux") return fail("UPDATE_DEB_VALIDATION_REQUIRES_LINUX");
    return verifyDebianPackage(path);
  }
  if (manifest.Platform == "macos") return fail("UPDATE_MACOS_INSTALL_NOT_IMPLEMENTED");
  return fail("UPDATE_PLATFORM_UNSUPPORTED");
}

Status verifyPEFile(const std::filesystem::path& path) {
  const auto head = readPrefix(path, 2);
  if (!head) return fail(head.error());
  if (*head != "MZ") return fail("UPDATE_WINDOWS_BINARY_INVALID");
  return {};
}

Status verifyDebianPackage(const std::filesystem::path& path) {
  // The magic, the first member's header and the first two bytes of its data.
  const auto head = readPrefix(path, arMagic.size() + arHeaderSize + 2);
  if (!head) return fail(head.error());
  const std::string_view bytes = *head;
  if (bytes.size() < arMagic.size() + arHeaderSize + 2 || !bytes.starts_with(arMagic)) {
    return fail("UPDATE_DEB_INVALID");
  }
  const std::string_view header = bytes.substr(arMagic.size(), arHeaderSize);
  // GNU ar ends names with "/", dpkg-deb writes them without.
  std::string_view name = trimTrailingBlanks(header.substr(0, arNameSize));
  if (name.ends_with('/')) name.remove_suffix(1);
  const std::string_view size = trimTrailingBlanks(header.substr(arSizeOffset, arSizeSize));
  std::size_t memberSize = 0;
  const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), memberSize);
  const bool sizeOK = error == std::errc() && end == size.data() + size.size() && memberSize >= 2;
  if (name != "debian-binary" || header.substr(58) != "`\n" || !sizeOK ||
      bytes.substr(arMagic.size() + arHeaderSize) != "2.") {
    return fail("UPDATE_DEB_INVALID");
  }
  return {};
}

}  // namespace tavonix::services
