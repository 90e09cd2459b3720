/*
 * Browses, reads, downloads and changes files on a game server. A file is addressed by a root and
 * a path within the request, never in the URL path: reads put both in the query, changes put them
 * in a JSON body. Every URL comes from filesPath. Read methods return the decoded model or the
 * binary payload, while the changing methods decode a small result envelope only to confirm the
 * answer and then return a bare status.
 */
#include <string>

#include "api/customer_client.hpp"
#include "api/customer_gameserver_path.hpp"

namespace tavonix::api {
namespace {

// The answer of a file change; decoded so that a non-JSON success fails, then dropped.
struct FileResultEnvelope {
  // Starts false, so the member has a defined value before decoding. The methods below judge
  // success by the result of the call and do not read this flag.
  bool OK = false;
  // Held as a generic JSON value, so the envelope does not fix a shape for the result of the
  // different file changes.
  json::Value Result;
};

struct FileRootsEnvelope {
  json::List<models::GameserverFileRoot> Roots;
};

}  // namespace
}  // namespace tavonix::api

namespace tavonix::json {

// This one record describes the answer to write, mkdir, rename and delete alike, so a change to
// its fields affects how all four are decoded.
template <>
inline const auto recordOf<api::FileResultEnvelope> =
    record<api::FileResultEnvelope>("gameserverFileResultEnvelope", field("ok", &api::FileResultEnvelope::OK),
                                    field("result", &api::FileResultEnvelope::Result));

template <>
inline const auto recordOf<api::FileRootsEnvelope> =
    record<api::FileRootsEnvelope>("fileRootsEnvelope", field("roots", &api::FileRootsEnvelope::Roots));

}  // namespace tavonix::json

namespace tavonix::api {
namespace {

// The suffix is appended without escaping, so pass only a fixed literal that begins with a slash.
// For server "7", "/read" gives "/api/v1/gameservers/7/files/read", and the default empty suffix
// gives the listing endpoint itself. The explicit std::string is there for the concatenation,
// which does not take a string_view directly in older language standards.
std::string filesPath(std::string_view serverID, std::string_view rest = {}) {
  return gameserverPath(serverID) + "/files" + std::string(rest);
}

}  // namespace

Result<json::List<models::GameserverFileRoot>> CustomerClient::GameserverFileRoots(
    const Context& ctx, std::string_view token, std::string_view serverID) const {
  auto answer = getJSON<FileRootsEnvelope>(ctx, url(filesPath(serverID, "/roots")), token);
  if (!answer) return failWrapped("gameserver file roots request", answer.error());
  return std::move(answer->Roots);
}

Result<models::GameserverFileList> CustomerClient::GameserverFiles(const Context& ctx, std::string_view token,
                                                                   std::string_view serverID,
                                                                   std::string_view root,
                                                                   std::string_view path) const {
  QueryParams query{{"root", std::string(root)}};
  // An empty path leaves the parameter out altogether, so a request for the root itself carries
  // only root. The query is not const because of this conditional addition, and it can then be
  // moved into url.
  if (!path.empty()) query.emplace_back("path", std::string(path));
  auto answer = getJSON<models::GameserverFileList>(ctx, url(filesPath(serverID), std::move(query)), token);
  if (!answer) return failWrapped("gameserver files request", answer.error());
  return answer;
}

Result<models::GameserverFileRead> CustomerClient::ReadGameserverFile(const Context& ctx,
                                                                      std::string_view token,
                                                                      std::string_view serverID,
                                                                      std::string_view root,
                                                                      std::string_view path) const {
  // Both parameters are sent even when path is empty, unlike in the listing call, because here the
  // pair names one file.
  const QueryParams query{{"path", std::string(path)}, {"root", std::string(root)}};
  auto answer = getJSON<models::GameserverFileRead>(ctx, url(filesPath(serverID, "/read"), query), token);
  if (!answer) return failWrapped("gameserver file read", answer.error());
  return answer;
}

Result<BinaryPayload> CustomerClient::DownloadGameserverFile(const Context& ctx, std::string_view token,
                                                             std::string_view serverID, std::string_view root,
                                                             std::string_view path) const {
  const QueryParams query{{"path", std::string(path)}, {"root", std::string(root)}};
  // Takes the same root and path as the read call but returns the payload without JSON decoding
  // and without adding a label to an error.
  return getBinary(ctx, url(filesPath(serverID, "/download"), query), token);
}

Status CustomerClient::WriteGameserverFile(const Context& ctx, std::string_view token,
                                           std::string_view serverID, std::string_view root,
                                           std::string_view path, std::string_view content,
                                           std::string_view idempotencyKey) const {
  // The keys are written in ascending order, matching the bodies that are built from a map; keep
  // that order when adding one. The content travels as a JSON string value next to its target, not
  // as a raw request body.
  const Body body{{"content", content}, {"idempotency_key", idempotencyKey}, {"path", path}, {"root", root}};
  auto answer =
      sendJSONDecode<FileResultEnvelope>(ctx, Method::Post, url(filesPath(serverID, "/write")), token, body);
  if (!answer) return failWrapped("gameserver file write", answer.error());
  return {};
}

Status CustomerClient::MkdirGameserverFile(const Context& ctx, std::string_view token,
                                           std::string_view serverID, std::string_view root,
                                           std::string_view path, std::string_view idempotencyKey) const {
  // The idempotency key comes from the caller, so a caller that wants a retry to count as the same
  // request has to pass the same key again.
  const Body body{{"idempotency_key", idempotencyKey}, {"path", path}, {"root", root}};
  auto answer =
      sendJSONDecode<FileResultEnvelope>(ctx, Method::Post, url(filesPath(serverID, "/mkdir")), token, body);
  if (!answer) return failWrapped("gameserver file mkdir", answer.error());
  return {};
}

Status CustomerClient::RenameGameserverFile(const Context& ctx, std::string_view token,
                                            std::string_view serverID, std::string_view root,
                                            std::string_view from, std::string_view to,
                                            std::string_view idempotencyKey) const {
  // One root applies to both names, so this request cannot express a move from one root to
  // another.
  const Body body{{"from", from}, {"idempotency_key", idempotencyKey}, {"root", root}, {"to", to}};
  auto answer =
      sendJSONDecode<FileResultEnvelope>(ctx, Method::Post, url(filesPath(serverID, "/rename")), token, body);
  if (!answer) return failWrapped("gameserver file rename", answer.error());
  return {};
}

Status CustomerClient::DeleteGameserverFile(const Context& ctx, std::string_view token,
                                            std::string_view serverID, std::string_view root,
                                            std::string_view path, std::string_view idempotencyKey) const {
  // Deletion is a Post to its own endpoint with the target in the body, not an HTTP Delete on a
  // file URL.
  const Body body{{"idempotency_key", idempotencyKey}, {"path", path}, {"root", root}};
  auto answer =
      sendJSONDecode<FileResultEnvelope>(ctx, Method::Post, url(filesPath(serverID, "/delete")), token, body);
  if (!answer) return failWrapped("gameserver file delete", answer.error());
  return {};
}

}  // namespace tavonix::api
