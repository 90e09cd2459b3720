#include "core/json/value.hpp"

#include "core/json/text.hpp"

namespace tavonix::json {

Value::Value(double d) : v_(Number{formatDouble(d)}) {}

const Value* Value::find(std::string_view key) const {
  if (!isObject()) return nullptr;
  const Value* found = nullptr;
  for (const auto& [name, value] : asObject()) {
    if (name == key) found = &value;
  }
  return found;
}

std::string_view Value::kindName() const {
  switch (v_.index()) {
    case 0:
      return "null";
    case 1:
      return "bool";
    case 2:
      return "number";
    case 3:
      return "string";
    case 4:
      return "array";
    default:
      return "object";
  }
}

}  // namespace tavonix::json
