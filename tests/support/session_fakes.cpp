#include "support/session_fakes.hpp"

#include <curl/curl.h>
#include <httplib.h>

#include <memory>

namespace tavonix::testing {

namespace {

std::optional<Error> asError(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return Error::code(*text);
}

std::string urlPart(CURLU* handle, CURLUPart part) {
  char* value = nullptr;
  if (curl_url_get(handle, part, &value, 0) != CURLUE_OK) return {};
  std::string out(value);
  curl_free(value);
  return out;
}

}  // namespace

Result<std::string> MemoryTokenStore::Get() {
  const std::lock_guard lock(mu_);
  if (auto error = asError(getError_)) return fail(*error);
  if (!token_) return fail(security::secureCredentialNotFound());
  return *token_;
}

Status MemoryTokenStore::Set(std::string_view token) {
  const std::lock_guard lock(mu_);
  if (auto error = asError(setError_)) return fail(*error);
  token_ = std::string(token);
  return {};
}

Status MemoryTokenStore::Delete() {
  const std::lock_guard lock(mu_);
  if (auto error = asError(deleteError_)) return fail(*error);
  token_.reset();
  return {};
}

std::optional<std::string> MemoryTokenStore::token() const {
  const std::lock_guard lock(mu_);
  return token_;
}

void MemoryTokenStore::put(std::optional<std::string> token) {
  const std::lock_guard lock(mu_);
  token_ = std::move(token);
}

void MemoryTokenStore::failGet(std::optional<std::string> text) {
  const std::lock_guard lock(mu_);
  getError_ = std::move(text);
}

void MemoryTokenStore::failSet(std::optional<std::string> text) {
  const std::lock_guard lock(mu_);
  setError_ = std::move(text);
}

void MemoryTokenStore::failDelete(std::optional<std::string> text) {
  const std::lock_guard lock(mu_);
  deleteError_ = std::move(text);
}

Result<bool> MemoryMarkerStore::Pending() {
  const std::lock_guard lock(mu_);
  ++pendingCalls_;
  if (auto error = asError(pendingError_)) return fail(*error);
  return marked_;
}

Status MemoryMarkerStore::Mark() {
  const std::lock_guard lock(mu_);
  if (auto error = asError(markError_)) return fail(*error);
  marked_ = true;
  return {};
}

Status MemoryMarkerStore::Clear() {
  const std::lock_guard lock(mu_);
  marked_ = false;
  return {};
}

bool MemoryMarkerStore::marked() const {
  const std::lock_guard lock(mu_);
  return marked_;
}

int MemoryMarkerStore::pendingCalls() const {
  const std::lock_guard lock(mu_);
  return pendingCalls_;
}

void MemoryMarkerStore::failPending(std::optional<std::string> text) {
  const std::lock_guard lock(mu_);
  pendingError_ = std::move(text);
}

void MemoryMarkerStore::failMark(std::optional<std::string> text) {
  const std::lock_guard lock(mu_);
  markError_ = std::move(text);
}

std::optional<std::string> queryParameter(std::string_view url, std::string_view key) {
  const auto start = url.find('?');
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view query = url.substr(start + 1);
  while (!query.empty()) {
    const auto end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    const auto equals = pair.find('=');
    if (pair.substr(0, equals) != key) continue;
    std::string value(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
    for (char& c : value) {
      if (c == '+') c = ' ';
    }
    int length = 0;
    char* decoded = curl_easy_unescape(nullptr, value.c_str(), static_cast<int>(value.size()), &length);
    std::string out(decoded, static_cast<std::size_t>(length));
    curl_free(decoded);
    return out;
  }
  return std::nullopt;
}

Page browse(const std::string& url) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
  if (curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  std::string target = urlPart(handle.get(), CURLUPART_PATH);
  if (const std::string query = urlPart(handle.get(), CURLUPART_QUERY); !query.empty()) target += "?" + query;
  httplib::Client client(urlPart(handle.get(), CURLUPART_HOST),
                         std::stoi(urlPart(handle.get(), CURLUPART_PORT)));
  client.set_url_encode(false);
  client.set_connection_timeout(std::chrono::seconds(5));
  client.set_read_timeout(std::chrono::seconds(30));
  const auto answer = client.Get(target);
  if (!answer) return {};
  return Page{answer->status, answer->body, answer->get_header_value("Content-Type"),
              answer->get_header_value("Cache-Control"), answer->get_header_value("Location")};
}

}  // namespace tavonix::testing
