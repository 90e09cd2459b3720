#pragma once

#include <string>
#include <vector>

namespace tavonix::testing {

struct ArMember {
  std::string name;
  std::string data;
};

// An ar archive as dpkg-deb writes it: the magic, then per member a 60-byte
// header and the data, padded to an even length.
std::string arArchive(const std::vector<ArMember>& members);

// A Debian package: debian-binary "2.0\n", then control and data members
// (their content is filler; only the archive's shape matters here).
std::string debianPackage(std::size_t dataBytes = 1201);

}  // namespace tavonix::testing
