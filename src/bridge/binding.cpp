#include "bridge/binding.hpp"

namespace tavonix::bridge::detail {

std::unexpected<std::string> bindingFailed(std::string_view qualified, std::string_view why) {
  std::string text = "Binding call failed: ";
  text += qualified;
  text += ": ";
  text += why;
  return std::unexpected(std::move(text));
}

}  // namespace tavonix::bridge::detail
