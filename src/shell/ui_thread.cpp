#include "shell/ui_thread.hpp"

#include <glib.h>

#include <condition_variable>
#include <mutex>
#include <utility>

namespace tavonix::shell {

struct UiThread::State {
  std::mutex mu;
  std::condition_variable changed;
  bool stopped = false;
};

struct UiThread::Task {
  std::shared_ptr<State> state;
  std::function<void()> work;
  bool finished = false;  // guarded by state->mu
};

int UiThread::runTask(void* data) {
  auto& task = *static_cast<std::shared_ptr<Task>*>(data);
  State& state = *task->state;
  bool stopped = false;
  {
    std::lock_guard lock(state.mu);
    stopped = state.stopped;
  }
  if (!stopped) task->work();
  {
    std::lock_guard lock(state.mu);
    task->finished = true;
  }
  state.changed.notify_all();
  return G_SOURCE_REMOVE;
}

UiThread::UiThread() : owner_(std::this_thread::get_id()), state_(std::make_shared<State>()) {}

void UiThread::queue(std::shared_ptr<Task> task) {
  // An idle source rather than g_main_context_invoke: invoke would run the
  // work on the calling thread whenever the loop is not running right then.
  g_idle_add_full(G_PRIORITY_DEFAULT, &runTask, new std::shared_ptr<Task>(std::move(task)),
                  [](void* data) { delete static_cast<std::shared_ptr<Task>*>(data); });
}

void UiThread::run(const std::function<void()>& work) {
  if (isCurrent()) {
    work();
    return;
  }
  auto task = std::make_shared<Task>(Task{state_, work});
  std::unique_lock lock(state_->mu);
  if (state_->stopped) return;
  queue(task);
  state_->changed.wait(lock, [&] { return task->finished || state_->stopped; });
}

void UiThread::post(std::function<void()> work) {
  queue(std::make_shared<Task>(Task{state_, std::move(work)}));
}

void UiThread::stop() {
  {
    std::lock_guard lock(state_->mu);
    state_->stopped = true;
  }
  state_->changed.notify_all();
}

}  // namespace tavonix::shell
