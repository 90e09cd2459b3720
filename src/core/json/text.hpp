#pragma once

#include <string>
#include <string_view>

#include "core/error.hpp"
#include "core/json/value.hpp"

namespace tavonix::json {

// What may follow the first complete value: API answers are read as a stream
// that stops after one value; the settings file must hold nothing else.
enum class Trailing { Ignore, Reject };

// Parses one JSON value. Numbers keep their literal text.
Result<Value> parse(std::string_view text, Trailing trailing);

// Compact JSON. Strings are escaped as the platform's encoder does: "<", ">",
// "&", U+2028 and U+2029 as \u escapes; invalid UTF-8 becomes U+FFFD.
std::string write(const Value& value);
// The settings-file form: members on lines of their own, two blanks per level,
// no line break after the last brace.
std::string writeIndented(const Value& value);
void appendQuoted(std::string& out, std::string_view text);

// Shortest text that reads back as the same double, in the platform's style
// (1e+21 and 1e-07 become "1e+21" and "1e-7"; integral values have no ".0").
std::string formatDouble(double value);

}  // namespace tavonix::json
