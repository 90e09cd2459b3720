#pragma once

#include <string_view>

#include "core/json/value.hpp"

namespace tavonix::bridge {

// Where services send their "tavonix:<area>:<event>" events: every open
// window receives each one. Emit never blocks on the windows.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void Emit(std::string_view name, const json::Value& data) = 0;
};

}  // namespace tavonix::bridge
