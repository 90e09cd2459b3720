#pragma once

#include <filesystem>
#include <string_view>

#include "core/error.hpp"
#include "models/update.hpp"
#include "tavonix/build_config.hpp"

namespace tavonix::services {

// Checks that the downloaded installer is the kind of package its platform
// installs: a Windows executable ("MZ") or a Debian package, which can only
// be checked by a client running on Linux (hostSystem). macOS and other
// platforms fail.
Status verifyPlatformPackage(const std::filesystem::path& path, const models::TavonixUpdateManifest& manifest,
                             std::string_view hostSystem = build::operatingSystemID);

// The file starts with "MZ"; otherwise UPDATE_WINDOWS_BINARY_INVALID. An
// unreadable file fails with the reason.
Status verifyPEFile(const std::filesystem::path& path);

// The file is an ar archive ("!<arch>\n") whose first member is
// "debian-binary" with a content starting "2."; otherwise UPDATE_DEB_INVALID.
// An unreadable file fails with the reason.
Status verifyDebianPackage(const std::filesystem::path& path);

}  // namespace tavonix::services
