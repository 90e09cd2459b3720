#pragma once

#include <string>
#include <string_view>

#include "core/error.hpp"

namespace tavonix {

// Standard Base64 (RFC 4648 section 4) with "=" padding and no line breaks.
std::string encodeBase64(std::string_view bytes);
// URL-safe Base64 (RFC 4648 section 5) without padding.
std::string encodeBase64URL(std::string_view bytes);
// Decodes standard Base64 with its padding. Carriage returns and line feeds
// are skipped; any other character outside the alphabet, misplaced padding or
// a length that is not a multiple of four fails.
Result<std::string> decodeBase64(std::string_view text);

}  // namespace tavonix
