#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tavonix::json {

class Value;

// A JSON number as written on the wire; the literal text survives so that the
// lenient "text or number" members can keep it unchanged.
struct Number {
  std::string literal;
  bool operator==(const Number&) const = default;
};

using Array = std::vector<Value>;
// Members in the order they were read or added; duplicates are possible in
// parsed input (the last one wins when decoding a record).
using Object = std::vector<std::pair<std::string, Value>>;

// A parsed JSON document (or one being built for encoding).
class Value {
 public:
  Value() = default;  // null
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(Number n) : v_(std::move(n)) {}
  Value(std::int64_t i) : v_(Number{std::to_string(i)}) {}
  Value(int i) : v_(Number{std::to_string(i)}) {}
  Value(double d);
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(Array a) : v_(std::move(a)) {}
  Value(Object o) : v_(std::move(o)) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  bool isNumber() const { return std::holds_alternative<Number>(v_); }
  bool isString() const { return std::holds_alternative<std::string>(v_); }
  bool isArray() const { return std::holds_alternative<Array>(v_); }
  bool isObject() const { return std::holds_alternative<Object>(v_); }

  bool asBool() const { return std::get<bool>(v_); }
  const Number& asNumber() const { return std::get<Number>(v_); }
  const std::string& asString() const { return std::get<std::string>(v_); }
  const Array& asArray() const { return std::get<Array>(v_); }
  Array& asArray() { return std::get<Array>(v_); }
  const Object& asObject() const { return std::get<Object>(v_); }
  Object& asObject() { return std::get<Object>(v_); }

  // The last member with exactly this key, or nullptr (also for non-objects).
  const Value* find(std::string_view key) const;

  // "null", "bool", "number", "string", "array" or "object".
  std::string_view kindName() const;

  bool operator==(const Value&) const = default;

 private:
  std::variant<std::monostate, bool, Number, std::string, Array, Object> v_;
};

}  // namespace tavonix::json
