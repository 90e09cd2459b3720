#include "storage/atomic_file.hpp"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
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

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }

 private:
  int fd_;
};

// Opens the temporary file and locks it for this writer alone. A save in
// another process uses the same temporary file: the lock keeps it from
// writing into ours, and once we hold the lock the name must still lead to
// the file we locked (not to one that an earlier holder has renamed into
// place meanwhile), else we start over with the file now at that name.
Result<int> openLocked(const std::filesystem::path& temporary) {
  for (;;) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return fail(systemError("open", temporary, errno));
    const auto failed = [&](std::string_view operation) {
      const int code = errno;
      ::close(fd);
      return fail(systemError(operation, temporary, code));
    };
    int locked = 0;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) return failed("lock");
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0) return failed("stat");
    if (::stat(temporary.c_str(), &named) == 0) {
      if (held.st_dev == named.st_dev && held.st_ino == named.st_ino) return fd;
    } else if (errno != ENOENT) {
      return failed("stat");
    }
    ::close(fd);
  }
}

// Makes a rename in the directory survive a crash of the whole system.
Status syncDirectory(const std::filesystem::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail(systemError("open", directory, errno));
  FileDescriptor file(fd);
  // Some file systems cannot sync a directory (EINVAL); the rename stands.
  if (::fsync(fd) != 0 && errno != EINVAL) return fail(systemError("sync", directory, errno));
  return {};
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
  auto opened = openLocked(temporary);
  if (!opened) return fail(opened.error());
  // Closing the file gives up the lock, so it stays open until the rename.
  const FileDescriptor file(*opened);
  const int fd = file.get();
  if (::ftruncate(fd, 0) != 0) return fail(systemError("truncate", temporary, errno));
  // An old temporary file may carry wider permissions.
  if (::fchmod(fd, 0600) != 0) return fail(systemError("chmod", temporary, errno));
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(systemError("write", temporary, errno));
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return fail(systemError("sync", temporary, errno));
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(systemError("rename", temporary, errno));
  const std::filesystem::path directory = path.parent_path();
  return syncDirectory(directory.empty() ? std::filesystem::path(".") : directory);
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
