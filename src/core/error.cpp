#include "core/error.hpp"

namespace tavonix {

Error Error::code(std::string text) {
  return Error(std::make_shared<const Node>(Node{std::move(text), nullptr, nullptr, nullptr}));
}

Error Error::wrap(std::string_view prefix, const Error& cause) {
  std::string text(prefix);
  text += ": ";
  text += cause.text();
  return Error(std::make_shared<const Node>(Node{std::move(text), std::make_shared<const Error>(cause), nullptr, nullptr}));
}

bool Error::is(const Error& target) const {
  for (const Error* e = this; e != nullptr; e = e->cause()) {
    if (e->same(target)) return true;
  }
  return false;
}

}  // namespace tavonix
