#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <vector>

namespace tavonix::http {

// Keeps finished connections for the next exchange. Each idle multi handle
// holds the connections of the exchanges it ran; an exchange borrows one for
// its whole run, so no curl handle is ever used by two threads at once (curl's
// shared connection cache is not safe across threads).
class ConnectionPool {
 public:
  ConnectionPool();

  struct MultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
  };
  using Multi = std::unique_ptr<CURLM, MultiCleanup>;

  // An idle multi handle, or a new one; nullptr when curl is out of memory.
  Multi acquire();
  void release(Multi multi);

 private:
  std::mutex mu_;
  std::vector<Multi> idle_;
};

}  // namespace tavonix::http
