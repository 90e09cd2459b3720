/*
 * Keeps a yes/no flag on disk as the presence of a file, so it outlives the process and needs no
 * parsing. Each operation goes straight to the file system.
 */
#include "security/reauth_marker.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/user_dirs.hpp"
#include "storage/atomic_file.hpp"

namespace tavonix::security {
namespace {

// Takes the errno value as an argument, so the string building here cannot alter what is reported.
Error pathError(std::string_view op, const std::filesystem::path& path, int error) {
  return Error::code(std::string(op) + " " + path.string() + ": " + std::strerror(error));
}

}  // namespace

FileReauthMarkerStore::FileReauthMarkerStore(std::filesystem::path path) : path_(std::move(path)) {}

Result<bool> FileReauthMarkerStore::Pending() {
  struct stat st {};
  if (stat(path_.c_str(), &st) == 0) return true;
  // Only ENOENT counts as absent; after another failure, such as EACCES on a parent folder, the
  // marker's state is unknown and the caller must hear of it.
  if (errno == ENOENT) return false;
  return fail(pathError("stat", path_, errno));
}

Status FileReauthMarkerStore::Mark() {
  if (auto made = storage::createPrivateDirectories(path_.parent_path()); !made) return made;
  return storage::replaceFile(path_, "1\n");
}

Status FileReauthMarkerStore::Clear() {
  if (unlink(path_.c_str()) == 0 || errno == ENOENT) return {};
  return fail(pathError("remove", path_, errno));
}

FileReauthMarkerStore NewReauthMarkerStore(std::string_view appName) {
  return FileReauthMarkerStore(platform::userConfigDir() / std::string(appName) / "auth" / "force-reauth");
}

}  // namespace tavonix::security
