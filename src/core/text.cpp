#include "core/text.hpp"

#include <algorithm>
#include <cstddef>

namespace tavonix {
namespace {

// Unicode white space, as UTF-8: the ASCII blanks, U+0085, U+00A0, U+1680,
// U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
std::size_t spaceLengthAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
  };
  const unsigned char first = byte(0);
  if (first == ' ' || (first >= '\t' && first <= '\r')) return 1;
  if (first == 0xC2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2;
  if (first == 0xE1 && byte(1) == 0x9A && byte(2) == 0x80) return 3;
  if (first == 0xE2 && byte(1) == 0x80) {
    const unsigned char third = byte(2);
    if ((third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF) return 3;
  }
  if (first == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) return 3;
  if (first == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return 3;
  return 0;
}

// The length of white space that ends text at `end`, looking back one
// character of up to three bytes.
std::size_t spaceLengthBefore(std::string_view text, std::size_t end) {
  for (std::size_t length = 1; length <= std::min<std::size_t>(3, end); ++length) {
    if (spaceLengthAt(text.substr(0, end), end - length) == length) return length;
  }
  return 0;
}

}  // namespace

std::string_view trimSpace(std::string_view text) {
  std::size_t begin = 0;
  while (std::size_t length = spaceLengthAt(text, begin)) begin += length;
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t length = spaceLengthBefore(text, end);
    if (length == 0) break;
    end -= length;
  }
  return text.substr(begin, end - begin);
}

}  // namespace tavonix
