#include "event_hub.hpp"

#include <algorithm>

#include "core/json/text.hpp"

namespace tavonix::devhost {

std::optional<std::string> EventHub::Stream::next(std::chrono::milliseconds wait) {
  std::unique_lock lock(mu_);
  ready_.wait_for(lock, wait, [&] { return closed_ || !blocks_.empty(); });
  if (closed_ || blocks_.empty()) return std::nullopt;
  std::string block = std::move(blocks_.front());
  blocks_.pop_front();
  return block;
}

bool EventHub::Stream::closed() const {
  std::lock_guard lock(mu_);
  return closed_;
}

void EventHub::Emit(std::string_view name, const json::Value& data) {
  std::string block = "event: ";
  block += name;
  block += "\ndata: ";
  block += json::write(data);
  block += "\n\n";
  std::lock_guard lock(mu_);
  for (const auto& stream : streams_) {
    {
      std::lock_guard streamLock(stream->mu_);
      if (stream->blocks_.size() >= maxBacklog) stream->blocks_.pop_front();
      stream->blocks_.push_back(block);
    }
    stream->ready_.notify_one();
  }
}

std::shared_ptr<EventHub::Stream> EventHub::subscribe() {
  auto stream = std::make_shared<Stream>();
  std::lock_guard lock(mu_);
  if (closed_) {
    stream->closed_ = true;
  } else {
    streams_.push_back(stream);
  }
  return stream;
}

void EventHub::unsubscribe(const std::shared_ptr<Stream>& stream) {
  std::lock_guard lock(mu_);
  std::erase(streams_, stream);
}

void EventHub::close() {
  std::lock_guard lock(mu_);
  closed_ = true;
  for (const auto& stream : streams_) {
    {
      std::lock_guard streamLock(stream->mu_);
      stream->closed_ = true;
    }
    stream->ready_.notify_all();
  }
  streams_.clear();
}

}  // namespace tavonix::devhost
