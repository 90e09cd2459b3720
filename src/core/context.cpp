#include "core/context.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace tavonix {

struct Context::State {
  std::optional<Clock::time_point> deadline;
  std::shared_ptr<State> parent;  // keeps the chain alive for propagation
  bool cancelable = false;        // some ancestor (or this) came from withCancel
  mutable std::mutex mu;
  mutable std::condition_variable cv;
  bool canceled = false;
  std::vector<std::weak_ptr<State>> children;

  void cancel() {
    std::vector<std::weak_ptr<State>> toCancel;
    {
      std::lock_guard lock(mu);
      if (canceled) return;
      canceled = true;
      toCancel.swap(children);
    }
    cv.notify_all();
    for (auto& weak : toCancel) {
      if (auto child = weak.lock()) child->cancel();
    }
  }

  bool isCanceled() const {
    std::lock_guard lock(mu);
    return canceled;
  }
};

const Error& Context::canceledError() {
  static const Error error = Error::code("context canceled");
  return error;
}

const Error& Context::deadlineExceededError() {
  static const Error error = Error::code("context deadline exceeded");
  return error;
}

Context Context::background() {
  static const std::shared_ptr<State> root = std::make_shared<State>();
  return Context(root);
}

Context Context::child(std::optional<Clock::time_point> deadline, bool cancelable) const {
  auto state = std::make_shared<State>();
  state->parent = state_;
  state->cancelable = cancelable || state_->cancelable;
  state->deadline = state_->deadline;
  if (deadline && (!state->deadline || *deadline < *state->deadline)) state->deadline = deadline;
  if (!state_->cancelable) return Context(std::move(state));  // nothing can cancel it from above
  bool parentCanceled = false;
  {
    std::lock_guard lock(state_->mu);
    if (state_->canceled) {
      parentCanceled = true;
    } else {
      auto& siblings = state_->children;
      std::erase_if(siblings, [](const std::weak_ptr<State>& w) { return w.expired(); });
      siblings.push_back(state);
    }
  }
  if (parentCanceled) state->canceled = true;
  return Context(std::move(state));
}

Context Context::withTimeout(Clock::duration timeout) const { return child(Clock::now() + timeout, false); }

Context Context::withDeadline(Clock::time_point deadline) const { return child(deadline, false); }

std::pair<Context, Context::CancelFunc> Context::withCancel() const {
  Context ctx = child(std::nullopt, true);
  std::weak_ptr<State> weak = ctx.state_;
  return {ctx, [weak] {
            if (auto state = weak.lock()) state->cancel();
          }};
}

std::optional<Context::Clock::time_point> Context::deadline() const { return state_->deadline; }

bool Context::done() const { return err().has_value(); }

std::optional<Error> Context::err() const {
  if (state_->isCanceled()) return canceledError();
  if (state_->deadline && Clock::now() >= *state_->deadline) return deadlineExceededError();
  return std::nullopt;
}

Context::Clock::duration Context::remaining() const {
  if (state_->isCanceled()) return Clock::duration::zero();
  if (!state_->deadline) return Clock::duration::max();
  return std::max(Clock::duration::zero(), *state_->deadline - Clock::now());
}

bool Context::sleepFor(Clock::duration duration) const {
  const auto wakeAt = Clock::now() + duration;
  const auto until = state_->deadline ? std::min(wakeAt, *state_->deadline) : wakeAt;
  std::unique_lock lock(state_->mu);
  state_->cv.wait_until(lock, until, [&] { return state_->canceled; });
  const bool canceled = state_->canceled;
  lock.unlock();
  if (canceled) return false;
  return !(state_->deadline && Clock::now() >= *state_->deadline && *state_->deadline <= wakeAt);
}

}  // namespace tavonix
