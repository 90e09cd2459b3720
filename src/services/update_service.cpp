#include "services/update_service.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "core/json/record.hpp"
#include "core/sha256.hpp"
#include "core/text.hpp"
#include "platform/process.hpp"
#include "services/update_manifest.hpp"
#include "services/update_package.hpp"
#include "services/update_version.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

constexpr auto latestLimit = 20s;
constexpr auto downloadLimit = 600s;
// Manifests: the whole exchange, body included.
constexpr auto manifestExchangeLimit = 30s;
// Installers may take long on a slow line: their transfer is bounded by the
// download's deadline, while connecting and the answer's head are limited and
// a body that stops arriving ends it.
constexpr auto installerHeadLimit = 30s;
constexpr auto installerStallLimit = 30s;
constexpr auto progressInterval = 100ms;

constexpr std::size_t manifestLimit = 1024 * 1024;
constexpr char progressEvent[] = "tavonix:update:progress";
constexpr std::string_view downloadDirPrefix = "tavonix-update-";

const Error& manifestNotFound() {
  static const Error error = Error::code("UPDATE_MANIFEST_NOT_FOUND");
  return error;
}

std::string errnoText() {
  return std::strerror(errno);
}

bool success(int status) {
  return status >= 200 && status <= 299;
}

// The declared body length, when there is a usable one.
std::optional<std::int64_t> contentLength(const http::ResponseHead& head) {
  const auto value = head.header("Content-Length");
  if (!value) return std::nullopt;
  std::int64_t length = 0;
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), length);
  if (error != std::errc() || end != value->data() + value->size()) return std::nullopt;
  return length;
}

// The installer file, written as the body arrives.
class InstallerFile {
 public:
  InstallerFile() = default;
  InstallerFile(const InstallerFile&) = delete;
  InstallerFile& operator=(const InstallerFile&) = delete;
  ~InstallerFile() {
    if (fd_ >= 0) ::close(fd_);
  }

  // A new file (an existing one is an error), owner read and write only.
  Status create(const std::filesystem::path& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) return fail("open " + path.string() + ": " + errnoText());
    path_ = path;
    return {};
  }

  Status write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) return fail("write " + path_.string() + ": " + errnoText());
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
  }

  // Nothing to close when the file was never created.
  Status close() {
    if (fd_ < 0) return {};
    const int rc = ::close(std::exchange(fd_, -1));
    if (rc != 0 && errno != EINTR) return fail("close " + path_.string() + ": " + errnoText());
    return {};
  }

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

// A program file on PATH, as the shell would find it; relative entries are
// skipped, so the working directory never supplies a program.
std::optional<std::filesystem::path> lookPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::string_view entries(path);
  while (true) {
    const auto colon = entries.find(':');
    const std::filesystem::path dir(entries.substr(0, colon));
    if (dir.is_absolute()) {
      const std::filesystem::path candidate = dir / name;
      struct stat info {};
      if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          ::access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
    }
    if (colon == std::string_view::npos) return std::nullopt;
    entries.remove_prefix(colon + 1);
  }
}

}  // namespace

UpdateService::UpdateService(UpdateDependencies dependencies)
    : deps_(std::move(dependencies)),
      manifests_(deps_.updateHost,
                 http::Options{.exchangeLimit = manifestExchangeLimit, .caFile = deps_.caFile}),
      installers_(deps_.updateHost, http::Options{.exchangeLimit = std::nullopt,
                                                  .caFile = deps_.caFile,
                                                  .headLimit = installerHeadLimit,
                                                  .stallLimit = installerStallLimit}) {}

Result<models::TavonixUpdateCheck> UpdateService::Latest(const Context& call) const {
  const Context ctx = call.withTimeout(latestLimit);
  models::TavonixUpdateCheck check;
  check.CurrentVersion = deps_.currentVersion;
  auto gate = downloadGate(ctx);
  if (!gate) return fail(gate.error());
  check.DownloadGateKnown = gate->known;
  check.DownloadEnabled = gate->enabled;
  check.DownloadGateUpdatedAt = gate->updatedAt;
  if (!gate->enabled) return check;

  auto manifest = fetchManifest(ctx);
  if (!manifest) {
    if (manifest.error().same(manifestNotFound())) return check;
    return fail(manifest.error());
  }
  const bool newer = compareSemver(manifest->Version, deps_.currentVersion) == 1;
  bool required = manifest->Mandatory;
  if (const auto& minimum = manifest->MinimumSupportedVersion; minimum && !trimSpace(*minimum).empty()) {
    required = manifest->Mandatory || compareSemver(deps_.currentVersion, *minimum) == -1;
  }
  check.UpdateAvailable = newer;
  check.Required = newer && required;
  check.Manifest = std::move(*manifest);
  return check;
}

Result<models::TavonixPreparedUpdate> UpdateService::DownloadLatest(const Context& call) {
  const Context ctx = call.withTimeout(downloadLimit);
  auto gate = downloadGate(ctx);
  if (!gate) return fail(gate.error());
  if (!gate->enabled) return fail("UPDATE_DOWNLOAD_DISABLED");
  auto manifest = fetchManifest(ctx);
  if (!manifest) return fail(manifest.error());
  if (compareSemver(manifest->Version, deps_.currentVersion) != 1) return fail("UPDATE_NOT_NEWER");

  cleanupPrepared();
  auto dir = makeDownloadDir();
  if (!dir) return fail(dir.error());
  const std::filesystem::path target = *dir / manifest->Filename;
  if (auto downloaded = downloadFile(ctx, target, *manifest); !downloaded) {
    releaseDownloadDir(*dir, true);
    return fail(downloaded.error());
  }
  if (auto verified = verifyPlatformPackage(target, *manifest); !verified) {
    releaseDownloadDir(*dir, true);
    return fail(verified.error());
  }
  {
    const std::lock_guard lock(mu_);
    prepared_ = Prepared{*manifest, target, *dir};
  }
  // Only now: until it is the prepared one, a leftover sweep must see it in use.
  releaseDownloadDir(*dir, false);

  return models::TavonixPreparedUpdate{
      .Version = manifest->Version,
      .Filename = manifest->Filename,
      .SHA256 = manifest->SHA256,
      .SizeBytes = manifest->SizeBytes,
      .Platform = manifest->Platform,
      .Architecture = manifest->Architecture,
  };
}

Status UpdateService::InstallPrepared() const {
  std::optional<Prepared> prepared;
  {
    const std::lock_guard lock(mu_);
    prepared = prepared_;
  }
  if (!prepared) return fail("UPDATE_NOT_PREPARED");
  if (compareSemver(prepared->manifest.Version, deps_.currentVersion) != 1) return fail("UPDATE_NOT_NEWER");

  std::vector<std::string> command;
  if (prepared->manifest.Platform == "windows") {
    command = {prepared->path.string(), "/NORESTART"};
  } else if (prepared->manifest.Platform == "linux") {
    const auto pkexec = lookPath("pkexec");
    if (!pkexec) return fail("UPDATE_PKEXEC_MISSING");
    if (!lookPath("apt-get")) return fail("UPDATE_APT_GET_MISSING");
    // The program found is the one started.
    command = {pkexec->string(), "apt-get", "install", "-y", prepared->path.string()};
  } else {
    return fail("UPDATE_INSTALL_NOT_IMPLEMENTED");
  }
  if (auto started = platform::startDetached(command); !started) {
    return failWrapped("UPDATE_INSTALLER_START_FAILED", started.error());
  }
  return {};
}

Result<UpdateService::Gate> UpdateService::downloadGate(const Context& ctx) const {
  const std::string& platform = deps_.platform;
  if (platform != "windows" && platform != "linux") return Gate{};
  auto availability = deps_.customer.TavonixDownloads(ctx);
  if (!availability) return failWrapped("UPDATE_DOWNLOAD_GATE_FAILED", availability.error());
  return Gate{
      .enabled = platform == "windows" ? availability->WindowsEnabled : availability->LinuxEnabled,
      .known = true,
      .updatedAt = availability->UpdatedAt,
  };
}

Result<models::TavonixUpdateManifest> UpdateService::fetchManifest(const Context& ctx) const {
  const std::string base = "https://" + deps_.updateHost + "/updates_tavonix/";
  const std::string target = deps_.platform + "/" + deps_.architecture + "/manifest.json";
  for (const std::string& url : {base + "stable/" + target, base + target, base + "manifest.json"}) {
    auto found = fetchManifestURL(ctx, url);
    if (!found) return fail(found.error());
    if (*found) return std::move(**found);
  }
  return fail(manifestNotFound());
}

Result<std::optional<models::TavonixUpdateManifest>> UpdateService::fetchManifestURL(
    const Context& ctx, const std::string& url) const {
  std::string body;
  bool headSeen = false;
  auto head = manifests_.get(
      ctx, url, {{"Accept", "application/json"}, {"User-Agent", "Tavonix/" + deps_.currentVersion}},
      [&](std::string_view chunk) {
        body.append(chunk.substr(0, manifestLimit + 1 - body.size()));
        return body.size() <= manifestLimit;
      },
      [&](const http::ResponseHead& answer) {
        headSeen = true;
        return success(answer.status);
      });
  if (!head) {
    return failWrapped(headSeen ? "UPDATE_MANIFEST_READ_FAILED" : "UPDATE_MANIFEST_REQUEST_FAILED",
                       head.error());
  }
  if (head->status == 404) return std::nullopt;
  if (!success(head->status)) return fail("UPDATE_MANIFEST_HTTP_" + std::to_string(head->status));
  if (body.size() > manifestLimit) return fail("UPDATE_MANIFEST_TOO_LARGE");
  auto manifest = decodeUpdateManifest(body);
  if (!manifest) return fail(manifest.error());
  if (auto valid = validateUpdateManifest(deps_.platform, deps_.architecture, *manifest, deps_.updateHost);
      !valid) {
    return fail(valid.error());
  }
  return std::move(*manifest);
}

Status UpdateService::downloadFile(const Context& ctx, const std::filesystem::path& target,
                                   const models::TavonixUpdateManifest& manifest) const {
  const std::int64_t total = manifest.SizeBytes;
  // One byte more than promised is enough to know the body is too long.
  const std::int64_t readLimit = total + 1;
  InstallerFile file;
  Sha256 digest;
  std::int64_t received = 0;
  bool headSeen = false;
  std::optional<Error> refused;  // by the checks on the answer's head
  std::optional<Error> writeFailed;
  auto lastReport = std::chrono::steady_clock::now();

  auto head = installers_.get(
      ctx, manifest.DownloadURL,
      {{"Accept", "application/octet-stream"}, {"User-Agent", "Tavonix/" + deps_.currentVersion}},
      [&](std::string_view chunk) {
        chunk = chunk.substr(0, static_cast<std::size_t>(readLimit - received));
        if (auto written = file.write(chunk); !written) {
          writeFailed = written.error();
          return false;
        }
        digest.update(chunk);
        received += static_cast<std::int64_t>(chunk.size());
        if (const auto now = std::chrono::steady_clock::now(); now - lastReport >= progressInterval) {
          lastReport = now;
          emitProgress("download", received, total);
        }
        return received < readLimit;
      },
      [&](const http::ResponseHead& answer) {
        headSeen = true;
        if (!success(answer.status)) return false;
        if (const auto length = contentLength(answer); length && *length >= 1 && *length != total) {
          refused = Error::code("UPDATE_CONTENT_LENGTH_MISMATCH");
          return false;
        }
        if (auto created = file.create(target); !created) {
          refused = Error::wrap("UPDATE_FILE_CREATE_FAILED", created.error());
          return false;
        }
        lastReport = std::chrono::steady_clock::now();
        emitProgress("download", 0, total);
        return true;
      });

  if (!head && !headSeen) return failWrapped("UPDATE_DOWNLOAD_FAILED", head.error());
  if (head && !success(head->status)) return fail("UPDATE_DOWNLOAD_HTTP_" + std::to_string(head->status));
  if (refused) return fail(*refused);
  const auto closed = file.close();
  if (!head) return failWrapped("UPDATE_DOWNLOAD_WRITE_FAILED", head.error());
  if (writeFailed) return failWrapped("UPDATE_DOWNLOAD_WRITE_FAILED", *writeFailed);
  if (!closed) return failWrapped("UPDATE_DOWNLOAD_CLOSE_FAILED", closed.error());

  emitProgress("download", received, total);
  emitProgress("verify", received, total);
  if (received != total) return fail("UPDATE_SIZE_MISMATCH");
  if (digest.hexDigest() != asciiLower(manifest.SHA256)) return fail("UPDATE_SHA256_MISMATCH");
  return {};
}

void UpdateService::emitProgress(std::string_view phase, std::int64_t received, std::int64_t total) const {
  if (deps_.events == nullptr) return;
  deps_.events->Emit(progressEvent, json::toValue(models::TavonixUpdateProgress{
                                        .Phase = std::string(phase),
                                        .ReceivedBytes = received,
                                        .TotalBytes = total,
                                    }));
}

Result<std::filesystem::path> UpdateService::makeDownloadDir() {
  std::error_code error;
  const std::filesystem::path root =
      deps_.tempRoot.empty() ? std::filesystem::temp_directory_path(error) : deps_.tempRoot;
  if (error) return failWrapped("UPDATE_TEMP_DIR_FAILED", Error::code(error.message()));

  const std::lock_guard lock(dirsMu_);
  removeLeftovers(root);
  std::string pattern = (root / (std::string(downloadDirPrefix) + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return failWrapped("UPDATE_TEMP_DIR_FAILED", Error::code("mkdtemp " + pattern + ": " + errnoText()));
  }
  const std::filesystem::path dir(pattern);
  if (::chmod(dir.c_str(), 0700) != 0) {
    const Error cause = Error::code("chmod " + dir.string() + ": " + errnoText());
    std::filesystem::remove_all(dir, error);
    return failWrapped("UPDATE_TEMP_PERMISSIONS_FAILED", cause);
  }
  active_.insert(dir);
  return dir;
}

void UpdateService::releaseDownloadDir(const std::filesystem::path& dir, bool remove) {
  const std::lock_guard lock(dirsMu_);
  active_.erase(dir);
  if (remove) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
}

void UpdateService::removeLeftovers(const std::filesystem::path& root) {
  std::filesystem::path keep;
  {
    const std::lock_guard lock(mu_);
    if (prepared_) keep = prepared_->tempDir;
  }
  std::error_code error;
  for (std::filesystem::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& dir = it->path();
    if (!dir.filename().string().starts_with(downloadDirPrefix) || dir == keep || active_.contains(dir))
      continue;
    struct stat info {};
    // Our own folders only, never a link that points elsewhere.
    if (::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) continue;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
}

void UpdateService::cleanupPrepared() {
  std::optional<Prepared> previous;
  {
    const std::lock_guard lock(mu_);
    previous = std::exchange(prepared_, std::nullopt);
  }
  if (previous && !previous->tempDir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(previous->tempDir, ignored);
  }
}

}  // namespace tavonix::services
