/*
 * Assembles ar archives in memory, and from them a package-shaped one with its three members in
 * fixed order.
 */
#include "support/debian_package.hpp"

namespace tavonix::testing {

std::string arArchive(const std::vector<ArMember>& members) {
  const auto field = [](std::string value, std::size_t width) {
    // Pads with spaces, but also cuts longer values, so names keep at most 16 characters.
    value.resize(width, ' ');
    return value;
  };
  std::string out = "!<arch>\n";
  for (const ArMember& member : members) {
    out += field(member.name, 16) + field("1765000000", 12) + field("0", 6) + field("0", 6) +
           field("100644", 8) + field(std::to_string(member.data.size()), 10) + "`\n";
    out += member.data;
    // The padding is not counted in the size field: 1201 bytes stay "1201".
    if (member.data.size() % 2 != 0) out += '\n';
  }
  return out;
}

std::string debianPackage(std::size_t dataBytes) {
  return arArchive({{"debian-binary", "2.0\n"},
                    {"control.tar.xz", std::string(300, '\x01')},
                    {"data.tar.xz", std::string(dataBytes, '\x02')}});
}

}  // namespace tavonix::testing
