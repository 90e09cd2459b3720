#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/error.hpp"

namespace tavonix {

// A deadline and a cancellation signal handed to every blocking operation.
// Children inherit their parent's cancellation and may only shorten the
// deadline. Copies share state; a Context is safe to use from many threads.
class Context {
 public:
  using Clock = std::chrono::steady_clock;
  using CancelFunc = std::function<void()>;

  // The root: never cancelled, no deadline.
  static Context background();

  Context withTimeout(Clock::duration timeout) const;
  Context withDeadline(Clock::time_point deadline) const;
  // A child and the function that cancels it (and its children). Calling the
  // function more than once is harmless.
  std::pair<Context, CancelFunc> withCancel() const;

  std::optional<Clock::time_point> deadline() const;
  // Cancelled, or past the deadline.
  bool done() const;
  // Why the context is done: "context canceled" or "context deadline
  // exceeded"; nullopt while it is not.
  std::optional<Error> err() const;
  // The time left before the deadline (max when there is none; zero once done).
  Clock::duration remaining() const;

  // Waits for the given time; false when the context ended first.
  bool sleepFor(Clock::duration duration) const;

  // Shared sentinels, compared by identity.
  static const Error& canceledError();
  static const Error& deadlineExceededError();

 private:
  struct State;
  explicit Context(std::shared_ptr<State> state) : state_(std::move(state)) {}
  Context child(std::optional<Clock::time_point> deadline, bool cancelable) const;

  std::shared_ptr<State> state_;
};

}  // namespace tavonix
