#include "storage/atomic_file.hpp"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace tavonix::storage {
namespace {

// "open /path/file: Permission denied"
Error systemError(std::string_view operation, const std::filesystem::path& path, int code) {
  std::string text(operation);
  text += ' ';
  text += path.string();
  text += ": ";
  text += std::strerror(code);
  return Error::code(std::move(text));
}

}  // namespace

Status createPrivateDirectories(const std::filesystem::path& directory) {
  if (directory.empty()) return {};
  std::vector<std::filesystem::path> missing;
  for (std::filesystem::path p = directory; !p.empty(); p = p.parent_path()) {
    struct stat info {};
    if (::stat(p.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return fail(systemError("mkdir", p, ENOTDIR));
      break;
    }
    // ENOTDIR: some parent is a file; the walk up names it.
    if (errno != ENOENT && errno != ENOTDIR) return fail(systemError("mkdir", p, errno));
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return fail(systemError("mkdir", *it, errno));
  }
  return {};
}

Status replaceFile(const std::filesystem::path& path, std::string_view content) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail(systemError("open", temporary, errno));
  // An old temporary file may carry wider permissions.
  if (::fchmod(fd, 0600) != 0) {
    const int code = errno;
    ::close(fd);
    return fail(systemError("chmod", temporary, code));
  }
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      ::close(fd);
      return fail(systemError("write", temporary, code));
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const int code = errno;
    ::close(fd);
    return fail(systemError("sync", temporary, code));
  }
  if (::close(fd) != 0) return fail(systemError("close", temporary, errno));
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(systemError("rename", temporary, errno));
  return {};
}

Result<std::optional<std::string>> readFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::optional<std::string>();
    return fail(systemError("open", path, errno));
  }
  std::string content;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      ::close(fd);
      return fail(systemError("read", path, code));
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return std::optional<std::string>(std::move(content));
}

}  // namespace tavonix::storage
