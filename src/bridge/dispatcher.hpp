#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "bridge/registry.hpp"
#include "core/context.hpp"
#include "core/json/value.hpp"

namespace tavonix::bridge {

// Runs the front end's calls on a pool of worker threads and sends each call's
// reply back to whoever sent it. The pool grows while every worker is busy, so
// calls held up by a slow platform do not queue the quick ones behind them,
// and shrinks back once the extra workers have been idle for a while. A transport hands in every call with
// dispatch() and every cancellation with cancel(); call ids are scoped by the
// client (a window, or a devhost connection) that drew them.
//
// Every dispatched call gets exactly one reply. It may come on any thread: a
// worker, or the caller's own thread inside dispatch(), cancel() or close().
class Dispatcher {
 public:
  using ReplyFn = std::function<void(Reply)>;

  struct Options {
    // Workers kept at rest.
    std::size_t workers = 4;
    // Workers at most while every one is busy.
    std::size_t maxWorkers = 64;
    // How long a worker beyond the resting ones waits for another call.
    std::chrono::milliseconds idleLinger{10'000};
    // Calls waiting for a worker; a call beyond this is refused at once.
    std::size_t maxQueued = 256;
    // How long a worker that has just answered looks for the next call before
    // it sleeps: a page that awaits one call after another sends the next
    // within a fraction of a millisecond, and waking a sleeping thread costs
    // a good part of that, most of all on virtual machines.
    std::chrono::microseconds spinAfterCall{250};
  };

  // The registry must outlive the dispatcher.
  explicit Dispatcher(const Registry& registry) : Dispatcher(registry, Options{}) {}
  Dispatcher(const Registry& registry, Options options);
  ~Dispatcher();  // close()
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  // Queues the call (args: the JSON array of arguments). Refused at once with
  // an error reply: a call id this client still has pending ("call id already
  // pending"), a full queue ("bridge busy"), a closed dispatcher ("bridge
  // closed").
  void dispatch(std::string client, std::string callID, MethodID method, json::Value args, ReplyFn reply);

  // A call that has not started is dropped; a running one has its context
  // cancelled and its result discarded. Either way it replies "call
  // cancelled". Unknown or finished ids are ignored.
  void cancel(std::string_view client, std::string_view callID);

  // Refuses new calls, cancels the queued and running ones and waits for the
  // workers to finish. Idempotent.
  void close();

 private:
  struct Call;
  using Key = std::pair<std::string, std::string>;

  void spawnLocked();
  void work(std::uint64_t id);

  const Registry& registry_;
  const std::size_t restingWorkers_;
  const std::size_t maxWorkers_;
  const std::chrono::milliseconds idleLinger_;
  const std::size_t maxQueued_;
  const std::chrono::microseconds spinAfterCall_;
  // Every call's context is a child of this one; close() cancels it.
  std::pair<Context, Context::CancelFunc> root_;
  std::mutex mu_;
  std::condition_variable wake_;
  bool closed_ = false;
  std::deque<std::shared_ptr<Call>> queue_;
  // queue_.size(), for a spinning worker to read without the lock.
  std::atomic<std::size_t> queued_ = 0;
  std::map<Key, std::shared_ptr<Call>> pending_;  // queued and running
  std::map<std::uint64_t, std::jthread> workers_;
  std::uint64_t nextWorker_ = 0;
  std::size_t live_ = 0;               // workers not yet returned
  std::size_t idle_ = 0;               // workers waiting for a call
  std::vector<std::uint64_t> exited_;  // returned, not yet joined
};

}  // namespace tavonix::bridge
