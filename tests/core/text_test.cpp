#include "core/text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavonix {
namespace {

TEST(TextTest, TrimSpaceRemovesUnicodeWhiteSpaceAtBothEnds) {
  struct Case {
    std::string input;
    std::string trimmed;
  };
  const Case cases[] = {
      {"", ""},
      {" \t\r\n ", ""},
      {"  abc ", "abc"},
      {"a b", "a b"},
      {"\xC2\xA0x\xE3\x80\x80", "x"},              // no-break space, ideographic space
      {"\xE2\x80\xA8id\xE2\x80\x89", "id"},        // line separator, thin space
      {"\xC2\xB7x\xC2\xB7", "\xC2\xB7x\xC2\xB7"},  // a middle dot is no space
      {"x\xE2\x80", "x\xE2\x80"},                  // a cut sequence stays
  };
  for (const Case& c : cases) EXPECT_EQ(trimSpace(c.input), c.trimmed) << c.input;
}

TEST(TextTest, CodePointCountTakesInvalidBytesOneByOne) {
  struct Case {
    std::string input;
    std::size_t count;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"\xC3\xA4\xC3\xB6\xC3\xBC", 3},          // äöü, two bytes each
      {"\xF0\x9F\x8E\xAE", 1},                  // one emoji of four bytes
      {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 2},  // thumbs up with a skin tone: two code points
      {"e\xCC\x81", 2},                         // e and a combining acute accent
      {"\xFF\xFE"
       "a",
       3},                  // bytes that start nothing
      {"\xE2\x82", 2},      // a cut sequence, byte by byte
      {"\xC0\xAF", 2},      // overlong
      {"\xED\xA0\x80", 3},  // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(codePointCount(c.input), c.count) << c.input;
}

TEST(TextTest, AsciiLowerLeavesOtherBytesAlone) {
  EXPECT_EQ(asciiLower(" InComing "), " incoming ");
  EXPECT_EQ(asciiLower("\xC3\x84"
                       "BC"),
            "\xC3\x84"
            "bc");  // Ä stays
}

}  // namespace
}  // namespace tavonix
