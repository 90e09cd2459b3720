#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/json/text.hpp"

namespace tavonix::json {
namespace {

constexpr char hexDigits[] = "0123456789abcdef";

void appendUnicodeEscape(std::string& out, unsigned code) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += hexDigits[(code >> shift) & 0xF];
}

// Length of the valid UTF-8 sequence starting at text[i], or 0 when invalid.
std::size_t utf8Length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length;
  std::uint32_t code;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return length;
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
    const std::size_t length = utf8Length(text, i);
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
