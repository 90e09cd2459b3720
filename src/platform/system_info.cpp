#include "platform/system_info.hpp"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tavonix/build_config.hpp"

namespace tavonix::platform {
namespace {

constexpr std::string_view kUnavailable = "Nicht verfügbar";

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// ASCII lower case: every pattern below is ASCII, and other bytes (UTF-8
// sequences included) pass through unchanged.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}
bool startsWith(std::string_view s, std::string_view prefix) {
  return s.starts_with(prefix);
}

std::string_view env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

}  // namespace

std::string firstNonBlank(std::string_view primary, std::string_view fallback) {
  const std::string_view first = trim(primary);
  return std::string(first.empty() ? trim(fallback) : first);
}

std::string desktopLabel(std::string_view value) {
  const std::string_view trimmed = trim(value);
  const std::string v = lower(trimmed);
  if (contains(v, "cinnamon")) return "Cinnamon";
  if (contains(v, "gnome")) return "GNOME";
  if (contains(v, "kde") || contains(v, "plasma")) return "KDE Plasma";
  if (contains(v, "xfce")) return "Xfce";
  if (contains(v, "mate")) return "MATE";
  if (!trimmed.empty()) return std::string(trimmed);
  return std::string(kUnavailable);
}

std::string languageLabel(std::string_view value) {
  const std::string_view trimmed = trim(value);
  const std::string v = lower(trimmed);
  if (startsWith(v, "de_de") || startsWith(v, "de-de")) return "Deutsch (Deutschland)";
  if (startsWith(v, "de_at") || startsWith(v, "de-at")) return "Deutsch (Österreich)";
  if (startsWith(v, "de_ch") || startsWith(v, "de-ch")) return "Deutsch (Schweiz)";
  if (startsWith(v, "de")) return "Deutsch";
  if (startsWith(v, "en_gb") || startsWith(v, "en-gb")) return "Englisch (Vereinigtes Königreich)";
  if (startsWith(v, "en_us") || startsWith(v, "en-us")) return "Englisch (USA)";
  if (startsWith(v, "en")) return "Englisch";
  if (trimmed.empty()) return std::string(kUnavailable);
  std::string out(trimmed.substr(0, trimmed.find('.')));
  std::replace(out.begin(), out.end(), '_', '-');
  return out;
}

std::int64_t usableProcessorCount() {
  // The affinity mask may be larger than the default cpu_set_t on very big
  // machines: grow it until the kernel accepts it.
  for (int cpus = CPU_SETSIZE; cpus <= (1 << 20); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (set == nullptr) break;
    const std::size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, set);
    if (sched_getaffinity(0, size, set) == 0) {
      const int count = CPU_COUNT_S(size, set);
      CPU_FREE(set);
      if (count > 0) return count;
      break;
    }
    const int error = errno;
    CPU_FREE(set);
    if (error != EINVAL) break;
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? static_cast<std::int64_t>(hardware) : 1;
}

std::string hostName() {
  std::vector<char> buffer(HOST_NAME_MAX + 2, '\0');
  if (gethostname(buffer.data(), buffer.size() - 1) != 0) return {};
  return std::string(buffer.data());
}

models::SystemInfo GetSystemInfo() {
  models::SystemInfo info;
  info.TavonixVersion = std::string(build::version);
  info.OperatingSystem = std::string(build::operatingSystemLabel);
  info.Architecture = std::string(build::architectureLabel);
  info.ComputerName = hostName();
  info.Desktop = desktopLabel(firstNonBlank(env("XDG_CURRENT_DESKTOP"), env("DESKTOP_SESSION")));
  info.ProcessorCores = usableProcessorCount();
  info.Language = languageLabel(firstNonBlank(env("LANG"), env("LC_ALL")));
  info.RuntimeVersion = std::string(build::runtimeVersion);
  return info;
}

}  // namespace tavonix::platform
