#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/json/text.hpp"
#include "core/text.hpp"

namespace tavonix::json {
namespace {

constexpr char hexDigits[] = "0123456789abcdef";

void appendUnicodeEscape(std::string& out, unsigned code) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += hexDigits[(code >> shift) & 0xF];
}

void writeValue(std::string& out, const Value& value, int indent, int depth);

void newline(std::string& out, int indent, int depth) {
  if (indent == 0) return;
  out += '\n';
  out.append(static_cast<std::size_t>(indent * depth), ' ');
}

void writeValue(std::string& out, const Value& value, int indent, int depth) {
  if (value.isNull()) {
    out += "null";
  } else if (value.isBool()) {
    out += value.asBool() ? "true" : "false";
  } else if (value.isNumber()) {
    out += value.asNumber().literal;
  } else if (value.isString()) {
    appendQuoted(out, value.asString());
  } else if (value.isArray()) {
    const Array& array = value.asArray();
    out += '[';
    for (std::size_t i = 0; i < array.size(); ++i) {
      if (i > 0) out += ',';
      newline(out, indent, depth + 1);
      writeValue(out, array[i], indent, depth + 1);
    }
    if (!array.empty()) newline(out, indent, depth);
    out += ']';
  } else {
    const Object& object = value.asObject();
    out += '{';
    for (std::size_t i = 0; i < object.size(); ++i) {
      if (i > 0) out += ',';
      newline(out, indent, depth + 1);
      appendQuoted(out, object[i].first);
      out += indent == 0 ? ":" : ": ";
      writeValue(out, object[i].second, indent, depth + 1);
    }
    if (!object.empty()) newline(out, indent, depth);
    out += '}';
  }
}

}  // namespace

void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case '<':
        case '>':
        case '&':
          appendUnicodeEscape(out, c);
          break;
        default:
          if (c < 0x20) {
            appendUnicodeEscape(out, c);
          } else {
            out += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    const std::size_t length = utf8SequenceLength(text, i);
    if (length == 0) {
      out += "\\ufffd";
      ++i;
      continue;
    }
    const std::string_view sequence = text.substr(i, length);
    if (sequence == "\xE2\x80\xA8") {
      out += "\\u2028";
    } else if (sequence == "\xE2\x80\xA9") {
      out += "\\u2029";
    } else {
      out += sequence;
    }
    i += length;
  }
  out += '"';
}

std::string write(const Value& value) {
  std::string out;
  writeValue(out, value, 0, 0);
  return out;
}

std::string writeIndented(const Value& value) {
  std::string out;
  writeValue(out, value, 2, 0);
  return out;
}

std::string formatDouble(double value) {
  if (!std::isfinite(value)) return "null";  // JSON has no such numbers
  std::array<char, 64> buffer{};
  const double magnitude = std::fabs(value);
  const bool scientific = magnitude != 0 && (magnitude < 1e-6 || magnitude >= 1e21);
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       scientific ? std::chars_format::scientific : std::chars_format::fixed);
  std::string text(buffer.data(), end);
  if (scientific) {
    // "1e-07" → "1e-7", as the platform writes exponents.
    const auto e = text.find('e');
    if (e != std::string::npos && e + 2 < text.size() && text[e + 2] == '0' && e + 3 < text.size()) {
      text.erase(e + 2, 1);
    }
  }
  return text;
}

}  // namespace tavonix::json
