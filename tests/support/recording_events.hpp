#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/event_sink.hpp"
#include "core/json/value.hpp"
#include "models/realtime.hpp"

namespace tavonix::testing {

// An EventSink that keeps every event.
class RecordingEvents final : public bridge::EventSink {
 public:
  void Emit(std::string_view name, const json::Value& data) override;

  // The data of every event of that name, as JSON text.
  std::vector<std::string> named(std::string_view name) const;

  std::vector<models::RealtimeStatus> statuses() const;
  std::vector<models::RealtimeUpdate> snapshots() const;
  // Waits (at most the limit) until the predicate holds over the statuses.
  bool waitForStatuses(const std::function<bool(const std::vector<models::RealtimeStatus>&)>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

 private:
  // The data of every event of that name, decoded.
  template <class T>
  std::vector<T> data(std::string_view event) const;

  mutable std::mutex mu_;
  mutable std::condition_variable changed_;
  std::vector<std::pair<std::string, json::Value>> events_;
};

}  // namespace tavonix::testing
