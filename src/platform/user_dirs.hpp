#pragma once

#include <filesystem>

namespace tavonix::platform {

// The per-user configuration base folder: $XDG_CONFIG_HOME when it is set to
// an absolute path, else $HOME/.config when HOME is set, else "." (the
// working directory). A relative XDG_CONFIG_HOME is ignored, as the XDG base
// directory rules require. Read anew on every call.
std::filesystem::path userConfigDir();

}  // namespace tavonix::platform
