#include "core/http/connection_pool.hpp"

namespace tavonix::http {

namespace {

// Bounded so that a burst of parallel exchanges does not keep all of its
// sockets open for the rest of the run.
constexpr std::size_t maxIdle = 8;

}  // namespace

ConnectionPool::ConnectionPool() {
  // curl_global_init is not thread-safe in every libcurl; run it exactly once.
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  static_cast<void>(initialised);
}

ConnectionPool::Multi ConnectionPool::acquire() {
  {
    std::lock_guard lock(mu_);
    if (!idle_.empty()) {
      Multi multi = std::move(idle_.back());
      idle_.pop_back();
      return multi;
    }
  }
  return Multi(curl_multi_init());
}

void ConnectionPool::release(Multi multi) {
  std::lock_guard lock(mu_);
  if (idle_.size() < maxIdle) idle_.push_back(std::move(multi));
}

}  // namespace tavonix::http
