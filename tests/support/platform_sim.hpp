#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "core/json/value.hpp"
#include "support/temp_dir.hpp"

namespace tavonix::testing {

// The real platform simulator (node platform-sim/dist/src/main.js) on free
// loopback ports, stopped when the object goes away. Throws
// std::runtime_error with the reason when it cannot start; the simulator
// must have been built (npm --prefix platform-sim run build).
class PlatformSim {
 public:
  struct Options {
    bool manualClock = false;
    std::string scenario = "default";
  };

  PlatformSim() : PlatformSim(Options{}) {}
  explicit PlatformSim(Options options);
  ~PlatformSim();
  PlatformSim(const PlatformSim&) = delete;
  PlatformSim& operator=(const PlatformSim&) = delete;

  // "http://127.0.0.1:<port>" of each service.
  const std::string& ssoURL() const { return sso_; }
  const std::string& apiURL() const { return api_; }
  const std::string& webURL() const { return web_; }
  const std::string& controlURL() const { return control_; }
  // "127.0.0.1:<port>" of the TLS update host and the CA file it is signed with.
  const std::string& updatesHost() const { return updatesHost_; }
  std::string caFile() const;

  // A request to the control API ("/control/..."); the answer's JSON, null
  // for an empty answer. Throws std::runtime_error unless it succeeds.
  json::Value control(std::string_view method, std::string_view path, std::string_view body = "") const;

 private:
  void stop();

  TempDir dir_;
  pid_t pid_ = -1;
  std::string sso_, api_, web_, control_, updatesHost_;
};

}  // namespace tavonix::testing
