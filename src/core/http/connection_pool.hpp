#pragma once

#include <libsoup/soup.h>

#include <map>
#include <mutex>
#include <string>

#include "core/error.hpp"

namespace tavonix::http {

// Keeps finished connections for the next exchange: one libsoup session per
// trusted CA bundle, each keeping its idle connections. A session is set up
// when it is created and then only sends, which libsoup allows from any
// thread at once.
class ConnectionPool {
 public:
  ConnectionPool() = default;
  ~ConnectionPool();
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  // The session trusting caFile (empty for the system's CAs), created on
  // first use; it lives as long as the pool. Fails when caFile is unusable.
  Result<SoupSession*> session(const std::string& caFile);

 private:
  std::mutex mu_;
  std::map<std::string, SoupSession*> sessions_;
};

}  // namespace tavonix::http
