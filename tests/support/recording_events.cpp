/*
 * Keeps each emitted event with its name and JSON value, in order, for tests to read back as text
 * or as typed models. Emit() wakes waitForStatuses(), which checks its condition on a fresh copy
 * of the statuses each time.
 */
#include "support/recording_events.hpp"

#include "core/json/record.hpp"

namespace tavonix::testing {

void RecordingEvents::Emit(std::string_view name, const json::Value& data) {
  {
    std::lock_guard lock(mu_);
    events_.emplace_back(std::string(name), data);
  }
  changed_.notify_all();
}

std::vector<std::string> RecordingEvents::named(std::string_view name) const {
  std::lock_guard lock(mu_);
  std::vector<std::string> texts;
  for (const auto& [eventName, value] : events_) {
    if (eventName == name) texts.push_back(json::write(value));
  }
  return texts;
}

// Defined here and not in a header, so it serves only the types instantiated in this file, by
// statuses() and snapshots().
template <class T>
std::vector<T> RecordingEvents::data(std::string_view event) const {
  std::lock_guard lock(mu_);
  std::vector<T> out;
  for (const auto& [name, value] : events_) {
    if (name == event) out.push_back(json::fromValue<T>(value).value());
  }
  return out;
}

std::vector<models::RealtimeStatus> RecordingEvents::statuses() const {
  return data<models::RealtimeStatus>("tavonix:realtime:status");
}

std::vector<models::RealtimeUpdate> RecordingEvents::snapshots() const {
  return data<models::RealtimeUpdate>("tavonix:realtime:snapshot");
}

bool RecordingEvents::waitForStatuses(
    const std::function<bool(const std::vector<models::RealtimeStatus>&)>& done,
    std::chrono::milliseconds limit) const {
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done(statuses())) return true;
    std::unique_lock lock(mu_);
    if (changed_.wait_until(lock, until) == std::cv_status::timeout) {
      // statuses() locks mu_ itself, so the lock is given up first. This last check still counts a
      // status that arrived just before the limit.
      lock.unlock();
      return done(statuses());
    }
  }
}

}  // namespace tavonix::testing
