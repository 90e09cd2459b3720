#include "core/base64.hpp"

#include <gtest/gtest.h>

namespace tavonix {
namespace {

struct Vector {
  std::string bytes;
  std::string standard;
  std::string urlSafe;
};

TEST(Base64Test, EncodesTheStandardAndURLSafeForms) {
  const Vector vectors[] = {
      {"", "", ""},
      {"f", "Zg==", "Zg"},
      {"fo", "Zm8=", "Zm8"},
      {"foo", "Zm9v", "Zm9v"},
      {"foob", "Zm9vYg==", "Zm9vYg"},
      {"fooba", "Zm9vYmE=", "Zm9vYmE"},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
      {"\xfb\xff\xbf", "+/+/", "-_-_"},
      {std::string("\0\x01", 2), "AAE=", "AAE"},
  };
  for (const auto& v : vectors) {
    EXPECT_EQ(encodeBase64(v.bytes), v.standard);
    EXPECT_EQ(encodeBase64URL(v.bytes), v.urlSafe);
    EXPECT_EQ(decodeBase64(v.standard), v.bytes);
  }
}

TEST(Base64Test, LongInputHasNoLineBreaksAndRoundTrips) {
  std::string bytes;
  for (int i = 0; i < 3 * 256 + 1; ++i) bytes += static_cast<char>(i % 256);
  const std::string text = encodeBase64(bytes);
  EXPECT_EQ(text.size(), 4 * ((bytes.size() + 2) / 3));
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(decodeBase64(text), bytes);
}

TEST(Base64Test, DecodingSkipsLineBreaksOnly) {
  EXPECT_EQ(decodeBase64("Zm9v\r\nYmFy"), "foobar");
  EXPECT_EQ(decodeBase64("Zm\n9vYg==\r\n"), "foob");
  EXPECT_FALSE(decodeBase64("Zm9v YmFy"));
  EXPECT_FALSE(decodeBase64("Zm9v\tYmFy"));
}

TEST(Base64Test, DecodingRejectsMalformedText) {
  const std::pair<std::string, std::string> cases[] = {
      {"Zg", "illegal base64 data at input byte 2"},        // padding missing
      {"Zm9", "illegal base64 data at input byte 3"},       // padding missing
      {"Z===", "illegal base64 data at input byte 1"},      // too much padding
      {"=Zg=", "illegal base64 data at input byte 0"},      // padding first
      {"Zg=a", "illegal base64 data at input byte 3"},      // data after padding in a group
      {"Zg==Zg==", "illegal base64 data at input byte 4"},  // data after the padded group
      {"Zm9-", "illegal base64 data at input byte 3"},      // URL-safe alphabet
      {"Zm9v!A==", "illegal base64 data at input byte 4"},
  };
  for (const auto& [text, message] : cases) {
    auto decoded = decodeBase64(text);
    ASSERT_FALSE(decoded) << text;
    EXPECT_EQ(decoded.error().text(), message) << text;
  }
}

}  // namespace
}  // namespace tavonix
