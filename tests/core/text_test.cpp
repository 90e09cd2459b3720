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

}  // namespace
}  // namespace tavonix
