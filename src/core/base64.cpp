#include "core/base64.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace tavonix {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t invalid = 0xFF;

constexpr std::array<std::uint8_t, 256> decodeTable = [] {
  std::array<std::uint8_t, 256> table{};
  table.fill(invalid);
  for (std::size_t i = 0; i < alphabet.size(); ++i)
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
  return table;
}();

Error illegalAt(std::size_t offset) {
  return Error::code("illegal base64 data at input byte " + std::to_string(offset));
}

}  // namespace

std::string encodeBase64(std::string_view bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::string encodeBase64URL(std::string_view bytes) {
  std::string out = encodeBase64(bytes);
  while (!out.empty() && out.back() == '=') out.pop_back();
  std::ranges::replace(out, '+', '-');
  std::ranges::replace(out, '/', '_');
  return out;
}

Result<std::string> decodeBase64(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  std::size_t inGroup = 0;  // characters of the current group of four
  std::size_t padding = 0;  // "=" among them
  for (std::size_t offset = 0; offset < text.size(); ++offset) {
    const char c = text[offset];
    if (c == '\r' || c == '\n') continue;
    if (c == '=') {
      // Padding takes the third and fourth place of the last group only.
      if (inGroup < 2) return fail(illegalAt(offset));
      ++padding;
    } else {
      const std::uint8_t value = decodeTable[static_cast<unsigned char>(c)];
      if (value == invalid || padding > 0) return fail(illegalAt(offset));
      group = (group << 6) | value;
    }
    if (++inGroup < 4) continue;
    group <<= 6 * padding;
    const char bytes[3] = {static_cast<char>(group >> 16), static_cast<char>(group >> 8),
                           static_cast<char>(group)};
    out.append(bytes, 3 - padding);
    if (padding > 0) {
      // The padded group ends the data.
      const auto rest = text.find_first_not_of("\r\n", offset + 1);
      if (rest != std::string_view::npos) return fail(illegalAt(rest));
      return out;
    }
    group = 0;
    inGroup = 0;
  }
  if (inGroup != 0) return fail(illegalAt(text.size()));
  return out;
}

}  // namespace tavonix
