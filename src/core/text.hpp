#pragma once

#include <string_view>

namespace tavonix {

// text without the Unicode white space at both ends (the ASCII blanks, U+0085,
// U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
std::string_view trimSpace(std::string_view text);

}  // namespace tavonix
