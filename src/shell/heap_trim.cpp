#include "shell/heap_trim.hpp"

#include <utility>

namespace tavonix::shell {

HeapTrim::HeapTrim(std::chrono::milliseconds quiet, std::function<void()> trim)
    : quietMicros_(std::chrono::duration_cast<std::chrono::microseconds>(quiet).count()),
      trim_(std::move(trim)) {}

HeapTrim::~HeapTrim() {
  if (source_ != 0) g_source_remove(source_);
}

void HeapTrim::activity() {
  last_ = g_get_monotonic_time();
  // One timer at a time; when it fires it looks at the latest call.
  if (source_ == 0) wait(quietMicros_);
}

void HeapTrim::wait(gint64 micros) {
  source_ = g_timeout_add(static_cast<guint>((micros + 999) / 1000), &HeapTrim::onTimeout, this);
}

gboolean HeapTrim::onTimeout(gpointer data) {
  auto* self = static_cast<HeapTrim*>(data);
  const gint64 quietFor = g_get_monotonic_time() - self->last_;
  if (quietFor < self->quietMicros_) {
    self->wait(self->quietMicros_ - quietFor);
  } else {
    self->source_ = 0;
    self->trim_();
  }
  return G_SOURCE_REMOVE;
}

}  // namespace tavonix::shell
