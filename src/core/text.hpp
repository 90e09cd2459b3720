#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavonix {

// text without the Unicode white space at both ends (the ASCII blanks, U+0085,
// U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
std::string_view trimSpace(std::string_view text);

// Length of the valid UTF-8 sequence that starts at text[at], or 0 when the
// bytes there are not one (cut, overlong, a surrogate, beyond U+10FFFF).
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

// The number of code points; each byte that is not part of a valid UTF-8
// sequence counts as one.
std::size_t codePointCount(std::string_view text);

// text with A to Z lower-cased; every other byte stays.
std::string asciiLower(std::string_view text);

}  // namespace tavonix
