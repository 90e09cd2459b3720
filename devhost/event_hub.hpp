#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bridge/event_sink.hpp"

namespace tavonix::devhost {

// The devhost's event sink: every connected event stream gets each event as
// a server-sent-events block. Emit never waits for a stream; a stream that
// falls too far behind loses its oldest blocks.
class EventHub final : public bridge::EventSink {
 public:
  class Stream {
   public:
    // The next block, or nullopt when the wait ran out (time for a keep-alive)
    // or the hub closed (see closed()).
    std::optional<std::string> next(std::chrono::milliseconds wait);
    bool closed() const;

   private:
    friend class EventHub;
    mutable std::mutex mu_;
    std::condition_variable ready_;
    std::deque<std::string> blocks_;
    bool closed_ = false;
  };

  void Emit(std::string_view name, const json::Value& data) override;

  std::shared_ptr<Stream> subscribe();
  void unsubscribe(const std::shared_ptr<Stream>& stream);
  // Ends every stream; later subscribers start closed.
  void close();

 private:
  static constexpr std::size_t maxBacklog = 1024;

  std::mutex mu_;
  bool closed_ = false;
  std::vector<std::shared_ptr<Stream>> streams_;
};

}  // namespace tavonix::devhost
