#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/context.hpp"
#include "core/error.hpp"

namespace tavonix::services {

// What the browser brings back to the loopback listener: the authorisation
// code, or the error that ends the sign-in.
using CallbackResult = Result<std::string>;

// The one-shot listener of a sign-in: 127.0.0.1 on a port the system picks,
// serving only "/callback" on a background thread (other paths get 404). The
// first result is kept; later requests still get their page. Destroying it
// shuts the server down, waits up to the grace for requests in progress and
// closes the port, so every way out of a sign-in closes it.
class CallbackListener {
 public:
  struct Limits {
    std::chrono::milliseconds readHeader = std::chrono::seconds(5);
    std::chrono::milliseconds shutdownGrace = std::chrono::seconds(1);
  };

  // Opens the port and starts serving. The expected state is compared in
  // constant time with the callback's "state".
  static Result<std::unique_ptr<CallbackListener>> open(std::string expectedState, Limits limits);
  ~CallbackListener();
  CallbackListener(const CallbackListener&) = delete;
  CallbackListener& operator=(const CallbackListener&) = delete;

  // "http://127.0.0.1:<port>/callback"
  std::string redirectURI() const;

  // The first result, waiting until it arrives; nullopt when the deadline
  // passes or ctx ends first. One waiter at a time.
  std::optional<CallbackResult> wait(const Context& ctx,
                                     std::chrono::steady_clock::time_point deadline) const;

 private:
  struct State;
  explicit CallbackListener(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
};

// The German result page with the title and the message, both HTML-escaped.
std::string callbackPage(std::string_view title, std::string_view message);

}  // namespace tavonix::services
