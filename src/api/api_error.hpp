#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/error.hpp"

namespace tavonix::api {

// A failed answer of the customer API (or of the sign-in service). Travels as
// the payload of an Error whose text is text().
struct APIError {
  std::int64_t StatusCode = 0;
  std::string Code;
  std::string Message;
  std::string RequestID;

  // "<Code>: <Message>", or Message alone when Code is empty.
  std::string text() const;
};

// The part of an error body that decodeAPIError looks at.
inline constexpr std::size_t errorBodyLimit = 65536;

// Turns a non-success answer into an error carrying an APIError. Only the
// first errorBodyLimit bytes of body are read; a body that is not exactly one
// error document with a code gives "HTTP_ERROR" and the status's reason phrase.
Error decodeAPIError(std::int64_t status, std::string_view body);

// The standard English reason phrase of an HTTP status; empty for others.
std::string_view reasonPhrase(std::int64_t status);

// True when the first APIError along the error's chain has one of the codes
// (compared byte for byte).
bool IsAPIErrorCode(const Error& error, std::initializer_list<std::string_view> codes);

}  // namespace tavonix::api
