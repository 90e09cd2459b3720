#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.hpp"

namespace tavonix::storage {

// Creates the directory and its missing parents, owner-only (0700).
Status createPrivateDirectories(const std::filesystem::path& directory);

// Writes "<path>.tmp" (owner read/write only, 0600, flushed to disk) and
// renames it over path, so readers see the old or the new content, never a
// mix. The directory must exist. A failed rename leaves the ".tmp" file, which
// the next write replaces.
Status replaceFile(const std::filesystem::path& path, std::string_view content);

// The whole file; nullopt when it does not exist.
Result<std::optional<std::string>> readFile(const std::filesystem::path& path);

}  // namespace tavonix::storage
