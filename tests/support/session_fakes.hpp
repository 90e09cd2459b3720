#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error.hpp"
#include "security/reauth_marker.hpp"
#include "security/refresh_store.hpp"

namespace tavonix::testing {

// A RefreshTokenStore in memory whose operations can be made to fail.
class MemoryTokenStore final : public security::RefreshTokenStore {
 public:
  Result<std::string> Get() override;
  Status Set(std::string_view token) override;
  Status Delete() override;

  std::optional<std::string> token() const;
  void put(std::optional<std::string> token);
  // nullopt: the operation works again.
  void failGet(std::optional<std::string> text);
  void failSet(std::optional<std::string> text);
  void failDelete(std::optional<std::string> text);

 private:
  mutable std::mutex mu_;
  std::optional<std::string> token_;
  std::optional<std::string> getError_, setError_, deleteError_;
};

// A ReauthMarkerStore in memory whose operations can be made to fail.
class MemoryMarkerStore final : public security::ReauthMarkerStore {
 public:
  Result<bool> Pending() override;
  Status Mark() override;
  Status Clear() override;

  bool marked() const;
  int pendingCalls() const;
  void failPending(std::optional<std::string> text);
  void failMark(std::optional<std::string> text);

 private:
  mutable std::mutex mu_;
  bool marked_ = false;
  int pendingCalls_ = 0;
  std::optional<std::string> pendingError_, markError_;
};

// The first value of a query parameter of a URL, decoded ("+" is a blank).
std::optional<std::string> queryParameter(std::string_view url, std::string_view key);

// What a stand-in browser got for one GET.
struct Page {
  int status = 0;  // 0: no answer (nothing listening)
  std::string body;
  std::string contentType;
  std::string cacheControl;
  std::string location;
};

// One GET of an http:// URL, without following redirects.
Page browse(const std::string& url);

}  // namespace tavonix::testing
