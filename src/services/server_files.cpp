// The file manager of ServerService: roots, listing, reading, downloading,
// writing, and the directory changes.

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "api/idempotency.hpp"
#include "core/text.hpp"
#include "services/server_gates.hpp"
#include "services/server_service.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

constexpr auto listDeadline = 20s;
// For reading a file into the reply; a download gets 120 seconds instead, as its payload may be
// much larger.
constexpr auto readDeadline = 30s;
constexpr auto downloadDeadline = 120s;
// Longer than the directory changes, because the file's content travels with the request.
constexpr auto writeDeadline = 45s;
constexpr auto changeDeadline = 30s;

// A file named by root and path, both trimmed.
struct FileTarget {
  // The three parts are copies, so they do not depend on the arguments they were trimmed from.
  std::string server;
  std::string root;
  std::string path;
};

// The server id, then a root and a path that are both there: a blank root
// counts as a missing path too (FILE_PATH_REQUIRED).
Result<FileTarget> requiredFile(std::string_view server, std::string_view root, std::string_view path) {
  auto id = requiredServerID(server);
  if (!id) return fail(id.error());
  FileTarget target{std::move(*id), std::string(trimSpace(root)), std::string(trimSpace(path))};
  // Root "data" with a path of blanks is refused, and so is a blank root with path "a.txt"; both
  // give the same code.
  if (target.root.empty() || target.path.empty()) return fail("FILE_PATH_REQUIRED");
  return target;
}

}  // namespace

// Needs no root, since its answer is where a caller learns the roots to pass to the other methods.
Result<json::List<models::GameserverFileRoot>> ServerService::FileRoots(const std::string& server) const {
  return callForServer(tokenForAPI_, server, listDeadline,
                       [this](const CallScope& scope, const std::string& id) {
                         return customer_.GameserverFileRoots(scope.ctx, scope.token, id);
                       });
}

// Only the root is required, unlike reading or writing a file. It has its own code,
// FILE_ROOT_REQUIRED, so a caller can tell it from a missing path.
Result<models::GameserverFileList> ServerService::Files(const std::string& server, const std::string& root,
                                                        const std::string& path) const {
  auto id = requiredServerID(server);
  if (!id) return fail(id.error());
  const std::string_view rootName = trimSpace(root);
  if (rootName.empty()) return fail("FILE_ROOT_REQUIRED");
  auto gate = readForGate(tokenForAPI_, customer_, *id, listDeadline);
  if (!gate) return fail(gate.error());
  // The flag comes from the detail just read, and the listing reuses that read's token and
  // context.
  if (!gate->detail.Capabilities.Files.Read) return fail("FILES_READ_CAPABILITY_UNAVAILABLE");
  // An empty path lists the root itself.
  return customer_.GameserverFiles(gate->scope.ctx, gate->scope.token, *id, rootName, trimSpace(path));
}

// Checks the three names but reads no server detail, so it makes one request where Files makes
// two.
Result<models::GameserverFileRead> ServerService::ReadFile(const std::string& server, const std::string& root,
                                                           const std::string& path) const {
  auto file = requiredFile(server, root, path);
  if (!file) return fail(file.error());
  auto scope = tokenAndContext(tokenForAPI_, readDeadline);
  if (!scope) return fail(scope.error());
  return customer_.ReadGameserverFile(scope->ctx, scope->token, file->server, file->root, file->path);
}

// Same checks as ReadFile, but it returns a binary payload and has four times as long.
Result<api::BinaryPayload> ServerService::DownloadFile(const std::string& server, const std::string& root,
                                                       const std::string& path) const {
  auto file = requiredFile(server, root, path);
  if (!file) return fail(file.error());
  auto scope = tokenAndContext(tokenForAPI_, downloadDeadline);
  if (!scope) return fail(scope.error());
  return customer_.DownloadGameserverFile(scope->ctx, scope->token, file->server, file->root, file->path);
}

// The target is checked before the detail read, so a missing path costs no request. The server may
// be running: only the Write capability is tested.
Status ServerService::WriteFile(const std::string& server, const std::string& root, const std::string& path,
                                const std::string& content) const {
  auto file = requiredFile(server, root, path);
  if (!file) return fail(file.error());
  auto gate = readForGate(tokenForAPI_, customer_, file->server, writeDeadline);
  if (!gate) return fail(gate.error());
  if (!gate->detail.Capabilities.Files.Write) return fail("FILES_WRITE_CAPABILITY_UNAVAILABLE");
  // Made last, once nothing but the request itself can still refuse the write.
  auto key = api::newIdempotencyKey();
  if (!key) return fail(key.error());
  // The Base64 text goes out untouched, empty included: the platform decodes it.
  return customer_.WriteGameserverFile(gate->scope.ctx, gate->scope.token, file->server, file->root,
                                       file->path, content, *key);
}

Status ServerService::MakeDirectory(const std::string& server, const std::string& root,
                                    const std::string& path) const {
  // Root and path are the platform's to judge, empty ones included.
  return callForServer(tokenForAPI_, server, changeDeadline,
                       [&](const CallScope& scope, const std::string& id) -> Status {
                         // Made inside the lambda, so no key is drawn if callForServer fails
                         // before calling it. The lambda names Status as its return type so that
                         // this failure and the client's answer both convert to it.
                         auto key = api::newIdempotencyKey();
                         if (!key) return fail(key.error());
                         return customer_.MkdirGameserverFile(scope.ctx, scope.token, id, trimSpace(root),
                                                              trimSpace(path), *key);
                       });
}

// Source and target share one root, so a rename cannot name two different roots. A blank root is
// not refused here; it goes to the platform trimmed.
Status ServerService::RenameFile(const std::string& server, const std::string& root, const std::string& from,
                                 const std::string& to) const {
  auto id = requiredServerID(server);
  if (!id) return fail(id.error());
  // An empty source or target may stand for the whole root.
  const std::string_view source = trimSpace(from);
  const std::string_view target = trimSpace(to);
  // Tested after trimming, so a target of blanks alone is refused before a token is fetched.
  if (source.empty() || target.empty()) return fail("FILE_PATH_REQUIRED");
  auto scope = tokenAndContext(tokenForAPI_, changeDeadline);
  if (!scope) return fail(scope.error());
  // A second call draws a new key and so counts as a new rename, even with the same names.
  auto key = api::newIdempotencyKey();
  if (!key) return fail(key.error());
  return customer_.RenameGameserverFile(scope->ctx, scope->token, *id, trimSpace(root), source, target, *key);
}

// Refuses only a blank path; a blank root goes on to the platform. No capability is tested here,
// so the platform's answer decides.
Status ServerService::DeleteFile(const std::string& server, const std::string& root,
                                 const std::string& path) const {
  auto id = requiredServerID(server);
  if (!id) return fail(id.error());
  // An empty path may stand for the whole root.
  const std::string_view target = trimSpace(path);
  // Must stay ahead of the request: MakeDirectory can pass an empty path on, but here it could
  // reach far more than one file.
  if (target.empty()) return fail("FILE_PATH_REQUIRED");
  auto scope = tokenAndContext(tokenForAPI_, changeDeadline);
  if (!scope) return fail(scope.error());
  auto key = api::newIdempotencyKey();
  if (!key) return fail(key.error());
  // target and the trimmed root are views into the arguments, which outlive this call.
  return customer_.DeleteGameserverFile(scope->ctx, scope->token, *id, trimSpace(root), target, *key);
}

}  // namespace tavonix::services
