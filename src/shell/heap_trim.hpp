#pragma once

#include <glib.h>

#include <chrono>
#include <functional>

namespace tavonix::shell {

// Gives the heap back that the pages' calls have freed, once they have been
// quiet for a while: start-up, a sign-in or a section's loading frees most of
// what it took, and the allocator would otherwise keep it for good. Nothing
// runs while no call comes. On the UI thread only.
class HeapTrim {
 public:
  explicit HeapTrim(std::chrono::milliseconds quiet, std::function<void()> trim);
  ~HeapTrim();
  HeapTrim(const HeapTrim&) = delete;
  HeapTrim& operator=(const HeapTrim&) = delete;

  // A call came: the trim follows once none has come for the quiet time.
  void activity();

 private:
  static gboolean onTimeout(gpointer self);
  void wait(gint64 micros);

  const gint64 quietMicros_;
  const std::function<void()> trim_;
  gint64 last_ = 0;
  guint source_ = 0;
};

}  // namespace tavonix::shell
