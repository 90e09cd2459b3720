#pragma once

#include <filesystem>

#include "support/temp_dir.hpp"

namespace tavonix::testing {

// A throw-away certificate authority and a server certificate it signed for
// 127.0.0.1 and localhost (EC P-256, valid for a day), as PEM files in a
// temporary folder that goes away with the object. Throws std::runtime_error
// when OpenSSL fails.
class TestCA {
 public:
  TestCA();

  std::filesystem::path caFile() const { return dir_.path() / "ca.pem"; }
  std::filesystem::path certFile() const { return dir_.path() / "server.pem"; }
  std::filesystem::path keyFile() const { return dir_.path() / "server.key"; }

 private:
  TempDir dir_;
};

}  // namespace tavonix::testing
