#pragma once

#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>

#include "core/error.hpp"
#include "core/json/record.hpp"
#include "storage/atomic_file.hpp"

namespace tavonix::storage {

// What Load hands back: the record, and why the fallback was used if it was.
template <class T>
struct Loaded {
  T value;
  Status status;
};

// One record kept as a JSON file, replaced atomically on every save.
template <class T>
class JSONStore {
 public:
  explicit JSONStore(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }

  // The stored record; the fallback when the file does not exist (no error)
  // or cannot be read or decoded (with the error). Members absent from the
  // file stay at their zero value, not at the fallback's.
  Loaded<T> Load(const T& fallback) const {
    std::shared_lock lock(mu_);
    auto content = readFile(path_);
    if (!content) return {fallback, fail(content.error())};
    if (!*content) return {fallback, {}};
    auto decoded = json::decode<T>(**content, json::Trailing::Reject);
    if (!decoded) return {fallback, fail(decoded.error())};
    return {std::move(*decoded), {}};
  }

  Status Save(const T& record) {
    std::unique_lock lock(mu_);
    if (auto created = createPrivateDirectories(path_.parent_path()); !created) return created;
    return replaceFile(path_, json::writeIndented(json::toValue(record)));
  }

 private:
  const std::filesystem::path path_;
  mutable std::shared_mutex mu_;
};

}  // namespace tavonix::storage
