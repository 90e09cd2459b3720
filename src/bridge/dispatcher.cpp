#include "bridge/dispatcher.hpp"

#include <algorithm>

namespace tavonix::bridge {

namespace {
constexpr std::string_view cancelledText = "call cancelled";
}

struct Dispatcher::Call {
  Key key;
  MethodID method = 0;
  json::Value args;
  ReplyFn reply;
  Context ctx = Context::background();
  Context::CancelFunc cancel;
  bool running = false;
  bool cancelled = false;
};

Dispatcher::Dispatcher(const Registry& registry, Options options)
    : registry_(registry),
      restingWorkers_(std::max<std::size_t>(options.workers, 1)),
      maxWorkers_(std::max(options.maxWorkers, restingWorkers_)),
      idleLinger_(options.idleLinger),
      maxQueued_(options.maxQueued),
      spinAfterCall_(options.spinAfterCall),
      root_(Context::background().withCancel()) {
  std::lock_guard lock(mu_);
  for (std::size_t i = 0; i < restingWorkers_; ++i) spawnLocked();
}

Dispatcher::~Dispatcher() {
  close();
}

void Dispatcher::dispatch(std::string client, std::string callID, MethodID method, json::Value args,
                          ReplyFn reply) {
  auto call = std::make_shared<Call>();
  call->key = Key{std::move(client), std::move(callID)};
  call->method = method;
  call->args = std::move(args);
  std::tie(call->ctx, call->cancel) = root_.first.withCancel();
  std::string refusal;
  std::vector<std::jthread> finished;
  {
    std::lock_guard lock(mu_);
    if (closed_) {
      refusal = "bridge closed";
    } else if (pending_.contains(call->key)) {
      refusal = "call id already pending";
    } else if (queue_.size() >= maxQueued_) {
      refusal = "bridge busy: too many calls waiting";
    } else {
      call->reply = std::move(reply);
      pending_.emplace(call->key, call);
      queue_.push_back(call);
      queued_.store(queue_.size(), std::memory_order_relaxed);
      for (const std::uint64_t id : exited_) {
        finished.push_back(std::move(workers_.at(id)));
        workers_.erase(id);
      }
      exited_.clear();
      if (queue_.size() > idle_ && live_ < maxWorkers_) spawnLocked();
    }
  }
  // Returned workers are joined outside the lock; they no longer need it.
  finished.clear();
  if (!refusal.empty()) {
    reply(std::unexpected(std::move(refusal)));
    return;
  }
  wake_.notify_one();
}

void Dispatcher::cancel(std::string_view client, std::string_view callID) {
  std::shared_ptr<Call> dropped;
  Context::CancelFunc cancelRunning;
  {
    std::lock_guard lock(mu_);
    const auto found = pending_.find(Key{std::string(client), std::string(callID)});
    if (found == pending_.end() || found->second->cancelled) return;
    const std::shared_ptr<Call> call = found->second;
    call->cancelled = true;
    if (call->running) {
      cancelRunning = call->cancel;
    } else {
      std::erase(queue_, call);
      queued_.store(queue_.size(), std::memory_order_relaxed);
      pending_.erase(found);
      dropped = call;
    }
  }
  if (cancelRunning) cancelRunning();
  if (dropped) {
    dropped->cancel();
    dropped->reply(std::unexpected(std::string(cancelledText)));
  }
}

void Dispatcher::close() {
  std::deque<std::shared_ptr<Call>> dropped;
  std::map<std::uint64_t, std::jthread> workers;
  {
    std::lock_guard lock(mu_);
    if (closed_) return;
    closed_ = true;
    dropped.swap(queue_);
    queued_.store(0, std::memory_order_relaxed);
    for (const auto& call : dropped) pending_.erase(call->key);
    for (const auto& [key, call] : pending_) call->cancelled = true;
    // No worker is started once closed, so this is every one there will be.
    workers.swap(workers_);
    exited_.clear();
  }
  wake_.notify_all();
  root_.second();
  for (const auto& call : dropped) call->reply(std::unexpected(std::string(cancelledText)));
  workers.clear();
}

void Dispatcher::spawnLocked() {
  const std::uint64_t id = nextWorker_++;
  ++live_;
  workers_.emplace(id, std::jthread([this, id] { work(id); }));
}

void Dispatcher::work(std::uint64_t id) {
  const auto ready = [this] { return closed_ || !queue_.empty(); };
  bool answered = false;
  for (;;) {
    std::shared_ptr<Call> call;
    {
      std::unique_lock lock(mu_);
      ++idle_;
      if (answered && !ready() && spinAfterCall_.count() > 0) {
        lock.unlock();
        const auto until = std::chrono::steady_clock::now() + spinAfterCall_;
        while (queued_.load(std::memory_order_relaxed) == 0 && std::chrono::steady_clock::now() < until)
          std::this_thread::yield();
        lock.lock();
      }
      if (live_ > restingWorkers_) {
        wake_.wait_for(lock, idleLinger_, ready);
      } else {
        wake_.wait(lock, ready);
      }
      --idle_;
      if (queue_.empty()) {
        // Closed, or a worker beyond the resting ones idle for its linger.
        --live_;
        if (!closed_) exited_.push_back(id);
        return;
      }
      call = std::move(queue_.front());
      queue_.pop_front();
      queued_.store(queue_.size(), std::memory_order_relaxed);
      call->running = true;
    }
    Reply reply = registry_.call(call->ctx, call->method, call->args);
    bool cancelled = false;
    {
      std::lock_guard lock(mu_);
      cancelled = call->cancelled;
      pending_.erase(call->key);
    }
    call->cancel();
    call->reply(cancelled ? std::unexpected(std::string(cancelledText)) : std::move(reply));
    answered = true;
  }
}

}  // namespace tavonix::bridge
