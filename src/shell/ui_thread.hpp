#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace tavonix::shell {

// Runs GTK work on the thread that owns the windows. A caller on another
// thread waits until its work is done; a caller on the UI thread runs it at
// once, so nothing deadlocks when a handler on the UI thread operates a
// window. Once stopped, work is no longer run and nobody waits for it: the
// windows are being torn down.
class UiThread {
 public:
  // The calling thread becomes the UI thread.
  UiThread();
  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;

  bool isCurrent() const { return std::this_thread::get_id() == owner_; }

  // Runs work on the UI thread and returns when it has run (or was dropped
  // because the thread stopped).
  void run(const std::function<void()>& work);
  // Queues work for the UI thread without waiting.
  void post(std::function<void()> work);

  // Releases every waiter and drops work that has not run yet. Idempotent.
  void stop();

 private:
  struct State;
  struct Task;
  static int runTask(void* data);
  static void queue(std::shared_ptr<Task> task);

  std::thread::id owner_;
  // Shared with queued work, which may outlive this object.
  std::shared_ptr<State> state_;
};

}  // namespace tavonix::shell
