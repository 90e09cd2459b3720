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
// renames it over path, then flushes the directory, so readers and a process
// killed at any moment see the old or the new content, never a mix, and the
// new content survives a crash of the system once this returns. The
// temporary file is held under an exclusive lock from before it is truncated
// until after the rename, so saves of other processes wait instead of writing
// into it. The directory must exist. A failed rename leaves the ".tmp" file,
// which the next write replaces.
Status replaceFile(const std::filesystem::path& path, std::string_view content);

// The whole file; nullopt when it does not exist.
Result<std::optional<std::string>> readFile(const std::filesystem::path& path);

}  // namespace tavonix::storage
