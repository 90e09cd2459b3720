/*
 * Picks the configuration base folder from environment variables alone, without checking that it
 * exists.
 */
#include "platform/user_dirs.hpp"

#include <cstdlib>
#include <string_view>

namespace tavonix::platform {

std::filesystem::path userConfigDir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // The empty test has to come before front(), which is undefined on an empty view.
  if (xdg != nullptr && *xdg != '\0' && std::string_view(xdg).front() == '/')
    return std::filesystem::path(xdg);
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".config";
  return std::filesystem::path(".");
}

}  // namespace tavonix::platform
