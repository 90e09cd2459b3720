#pragma once

#include "core/error.hpp"
#include "models/realtime.hpp"

namespace tavonix::services {

// What the realtime loop drives in the notification service: started and
// stopped with each run, handed every fresh snapshot, woken after it. An
// interface so each side can be tested without the other.
class RealtimeNotifications {
 public:
  virtual ~RealtimeNotifications() = default;
  virtual Status Start() = 0;
  virtual void Stop() = 0;
  virtual void ObserveSnapshot(const models::RealtimeSnapshot& snapshot) = 0;
  virtual void Wake() = 0;
};

}  // namespace tavonix::services
