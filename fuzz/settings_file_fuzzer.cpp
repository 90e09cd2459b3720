// Whatever lies in the settings file when the client starts. Loading must
// give settings or an error; loaded settings, saved and loaded again, must
// come back unchanged but for the layout version, which a save sets to ours.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "services/settings_service.hpp"

namespace {

// A folder of its own, in memory (tmpfs) where there is one because every
// save syncs; removed when the run ends.
struct ScratchFolder {
  ScratchFolder() {
    std::string pattern = std::filesystem::is_directory("/dev/shm")
                              ? std::string("/dev/shm")
                              : std::filesystem::temp_directory_path().string();
    pattern += "/tavonix-settings-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) std::abort();
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavonix;
  static const ScratchFolder folder;
  static services::SettingsService service(folder.path / "settings.json");

  writeFile(service.path(), data, size);
  const auto loaded = service.Load();
  if (!loaded) {
    if (loaded.error().text().empty()) __builtin_trap();
    return 0;
  }
  // A newer client's file keeps its version when loaded; a save writes ours.
  if (loaded->SchemaVersion < models::ClientSettings::currentSchemaVersion) __builtin_trap();
  if (!service.Save(*loaded)) __builtin_trap();
  auto saved = *loaded;
  saved.SchemaVersion = models::ClientSettings::currentSchemaVersion;
  const auto again = service.Load();
  if (!again || *again != saved) __builtin_trap();
  return 0;
}
