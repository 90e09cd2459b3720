#include "core/json/record.hpp"

#include <charconv>
#include <cmath>
#include <map>
#include <string>

namespace tavonix::json::detail {

Error typeError(const Value& value, std::string_view typeName, const Where& where) {
  std::string text = "json: cannot unmarshal ";
  // Only the kind: the value itself may be a secret (a password, a token).
  text += value.kindName();
  text += " into ";
  if (where.record.empty()) {
    text += "value";
  } else {
    text += "field ";
    text += where.record;
    text += '.';
    text += where.key;
  }
  text += " of type ";
  text += typeName;
  return Error::code(std::move(text));
}

Error endOfInputError() {
  return Error::code("unexpected end of JSON input");
}

bool keyEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

Value normaliseAny(const Value& value) {
  if (value.isNumber()) {
    double number = 0;
    const std::string& literal = value.asNumber().literal;
    std::from_chars(literal.data(), literal.data() + literal.size(), number);
    return Value(number);
  }
  if (value.isArray()) {
    Array items;
    items.reserve(value.asArray().size());
    for (const Value& item : value.asArray()) items.push_back(normaliseAny(item));
    return Value(std::move(items));
  }
  if (value.isObject()) {
    // Held as a map: keys sorted, the last duplicate wins.
    std::map<std::string, Value> members;
    for (const auto& [key, item] : value.asObject()) members.insert_or_assign(key, normaliseAny(item));
    Object object;
    for (auto& [key, item] : members) object.emplace_back(key, std::move(item));
    return Value(std::move(object));
  }
  return value;
}

Status decodeInteger(const Value& value, std::int64_t& out, const Where& where) {
  if (value.isNull()) return {};
  if (!value.isNumber()) return fail(typeError(value, "int64", where));
  const std::string& literal = value.asNumber().literal;
  std::int64_t number = 0;
  const auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), number);
  if (ec != std::errc() || end != literal.data() + literal.size())
    return fail(typeError(value, "int64", where));
  out = number;
  return {};
}

Status decodeDouble(const Value& value, double& out, const Where& where) {
  if (value.isNull()) return {};
  if (!value.isNumber()) return fail(typeError(value, "float64", where));
  const std::string& literal = value.asNumber().literal;
  double number = 0;
  const auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), number);
  if (ec != std::errc() || end != literal.data() + literal.size())
    return fail(typeError(value, "float64", where));
  out = number;
  return {};
}

Status decodeTextOrNumber(const Value& value, std::string& out, const Where& where) {
  if (value.isNull()) {
    out.clear();
    return {};
  }
  if (value.isString()) {
    out = value.asString();
    return {};
  }
  if (value.isNumber()) {
    out = value.asNumber().literal;
    return {};
  }
  return fail(typeError(value, "string", where));
}

}  // namespace tavonix::json::detail
