/*
 * Models file access on a server: the roots, the listing of one directory within a root, and the
 * content of one file, each mapped to JSON.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/json/record.hpp"

namespace tavonix::models {

// ReadOnly starts as false, so a default-built root counts as writable; a check before writing
// needs a root that was really filled from an answer.
struct GameserverFileRoot {
  std::string Name;
  bool ReadOnly = false;
};

// Use Directory to tell folders from files, not SizeBytes, because an empty file also has a size
// of 0.
struct GameserverFileItem {
  std::string Name;
  std::string Path;
  bool Directory = false;
  std::int64_t SizeBytes = 0;
  std::string ModifiedAt;
};

// Root and Path are given once for the whole list. Each item still carries its own Path beside its
// Name.
struct GameserverFileList {
  std::string Root;
  std::string Path;
  json::List<GameserverFileItem> Items;
};

// Content is handed on in the encoding the platform names.
struct GameserverFileRead {
  std::string Path;
  std::int64_t SizeBytes = 0;
  // Decode Content by this name before using it as file data. The length of Content need not equal
  // SizeBytes: in base64, for example, 3 bytes become 4 characters.
  std::string Encoding;
  std::string Content;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::GameserverFileRoot> =
    record<models::GameserverFileRoot>("GameserverFileRoot", field("name", &models::GameserverFileRoot::Name),
                                       field("read_only", &models::GameserverFileRoot::ReadOnly));

template <>
inline const auto recordOf<models::GameserverFileItem> =
    record<models::GameserverFileItem>("GameserverFileItem", field("name", &models::GameserverFileItem::Name),
                                       field("path", &models::GameserverFileItem::Path),
                                       field("directory", &models::GameserverFileItem::Directory),
                                       field("size_bytes", &models::GameserverFileItem::SizeBytes),
                                       field("modified_at", &models::GameserverFileItem::ModifiedAt));

template <>
inline const auto recordOf<models::GameserverFileList> = record<models::GameserverFileList>(
    "GameserverFileList", field("root", &models::GameserverFileList::Root),
    field("path", &models::GameserverFileList::Path), field("items", &models::GameserverFileList::Items));

template <>
inline const auto recordOf<models::GameserverFileRead> =
    record<models::GameserverFileRead>("GameserverFileRead", field("path", &models::GameserverFileRead::Path),
                                       field("size_bytes", &models::GameserverFileRead::SizeBytes),
                                       field("encoding", &models::GameserverFileRead::Encoding),
                                       field("content", &models::GameserverFileRead::Content));

}  // namespace tavonix::json
