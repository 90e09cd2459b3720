#include "bridge/dispatcher.hpp"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>

namespace tavonix::bridge {
namespace {

using namespace std::chrono_literals;

// Holds its callers until opened; counts the calls that got through.
struct Gate {
  std::mutex mu;
  std::condition_variable changed;
  bool open = false;
  int entered = 0;
  int passed = 0;

  std::int64_t Wait() {
    std::unique_lock lock(mu);
    ++entered;
    changed.notify_all();
    changed.wait(lock, [&] { return open; });
    return ++passed;
  }
  Result<std::string> WaitForCancel(const Context& ctx) {
    {
      std::lock_guard lock(mu);
      ++entered;
    }
    changed.notify_all();
    while (!ctx.done()) ctx.sleepFor(10ms);
    return fail(ctx.err()->text());
  }
  void waitUntilEntered(int count) {
    std::unique_lock lock(mu);
    changed.wait(lock, [&] { return entered >= count; });
  }
  void release() {
    std::lock_guard lock(mu);
    open = true;
    changed.notify_all();
  }
};

// One reply, waited for with a generous bound.
struct Replies {
  std::promise<Reply> promise;
  std::future<Reply> future = promise.get_future();
  Dispatcher::ReplyFn fn() {
    return [this](Reply reply) { promise.set_value(std::move(reply)); };
  }
  bool ready() { return future.wait_for(0s) == std::future_status::ready; }
  Reply get() {
    EXPECT_EQ(future.wait_for(30s), std::future_status::ready);
    return future.get();
  }
};

class DispatcherTest : public ::testing::Test {
 protected:
  DispatcherTest() {
    registry.bind<&Gate::Wait>("Gate", "Wait", &gate);
    registry.bind<&Gate::WaitForCancel>("Gate", "WaitForCancel", &gate);
  }
  ~DispatcherTest() override { gate.release(); }

  Gate gate;
  Registry registry;
  const MethodID wait = methodID("Gate", "Wait");
  const MethodID waitForCancel = methodID("Gate", "WaitForCancel");
};

TEST_F(DispatcherTest, RepliesThroughTheCallersCallback) {
  Dispatcher dispatcher(registry);
  gate.release();
  Replies ok, unknown, badArgs;
  dispatcher.dispatch("auth", "c1", wait, json::Array{}, ok.fn());
  dispatcher.dispatch("auth", "c2", 7, json::Array{}, unknown.fn());
  dispatcher.dispatch("auth", "c3", wait, json::Array{json::Value(1)}, badArgs.fn());
  EXPECT_EQ(ok.get(), json::Value(1));
  EXPECT_NE(unknown.get().error().find("unknown bound method"), std::string::npos);
  EXPECT_NE(badArgs.get().error().find("Binding call failed: Gate.Wait"), std::string::npos);
}

TEST_F(DispatcherTest, CancellingAQueuedCallDropsIt) {
  Dispatcher dispatcher(registry, {.workers = 1, .maxWorkers = 1, .maxQueued = 8});
  Replies running, queued;
  dispatcher.dispatch("overview", "a", wait, json::Array{}, running.fn());
  gate.waitUntilEntered(1);
  dispatcher.dispatch("overview", "b", wait, json::Array{}, queued.fn());
  // Another window's ids are its own.
  dispatcher.cancel("friends", "b");
  EXPECT_FALSE(queued.ready());
  dispatcher.cancel("overview", "b");
  EXPECT_EQ(queued.get(), Reply(std::unexpected(std::string("call cancelled"))));

  gate.release();
  EXPECT_EQ(running.get(), json::Value(1));
  dispatcher.close();
  EXPECT_EQ(gate.passed, 1);
}

TEST_F(DispatcherTest, CancellingARunningCallCancelsItsContext) {
  Dispatcher dispatcher(registry);
  Replies replies;
  dispatcher.dispatch("auth", "x", waitForCancel, json::Array{}, replies.fn());
  gate.waitUntilEntered(1);
  dispatcher.cancel("auth", "x");
  EXPECT_EQ(replies.get(), Reply(std::unexpected(std::string("call cancelled"))));
}

TEST_F(DispatcherTest, RefusesDuplicateIdsAndAFullQueue) {
  Dispatcher dispatcher(registry, {.workers = 1, .maxWorkers = 1, .maxQueued = 1});
  Replies running, queued, duplicate, otherWindow, overflow;
  dispatcher.dispatch("auth", "a", wait, json::Array{}, running.fn());
  gate.waitUntilEntered(1);
  dispatcher.dispatch("auth", "a", wait, json::Array{}, duplicate.fn());
  EXPECT_EQ(duplicate.get(), Reply(std::unexpected(std::string("call id already pending"))));
  dispatcher.dispatch("friends", "a", wait, json::Array{}, otherWindow.fn());
  dispatcher.dispatch("auth", "b", wait, json::Array{}, overflow.fn());
  EXPECT_NE(overflow.get().error().find("bridge busy"), std::string::npos);

  gate.release();
  EXPECT_TRUE(running.get().has_value());
  EXPECT_TRUE(otherWindow.get().has_value());
}

TEST_F(DispatcherTest, CloseCancelsWhatIsLeftAndRefusesNewCalls) {
  Dispatcher dispatcher(registry, {.workers = 1, .maxWorkers = 1, .maxQueued = 8});
  Replies running, queued, late;
  dispatcher.dispatch("auth", "a", waitForCancel, json::Array{}, running.fn());
  gate.waitUntilEntered(1);
  dispatcher.dispatch("auth", "b", wait, json::Array{}, queued.fn());
  dispatcher.close();
  EXPECT_EQ(running.get(), Reply(std::unexpected(std::string("call cancelled"))));
  EXPECT_EQ(queued.get(), Reply(std::unexpected(std::string("call cancelled"))));
  dispatcher.dispatch("auth", "c", wait, json::Array{}, late.fn());
  EXPECT_EQ(late.get(), Reply(std::unexpected(std::string("bridge closed"))));
  dispatcher.close();
}

TEST_F(DispatcherTest, GrowsWhileEveryWorkerIsBusyUpToItsBound) {
  Dispatcher dispatcher(registry, {.workers = 1, .maxWorkers = 3, .idleLinger = 20ms});
  // Two rounds: the extra workers of the first have lingered and gone before
  // the second needs new ones.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    {
      std::lock_guard lock(gate.mu);
      gate.open = false;
      gate.entered = 0;
    }
    std::array<Replies, 4> replies;
    for (std::size_t i = 0; i < replies.size(); ++i) {
      dispatcher.dispatch("overview", std::to_string(round) + "-" + std::to_string(i), wait, json::Array{},
                          replies[i].fn());
    }
    gate.waitUntilEntered(3);
    std::this_thread::sleep_for(50ms);
    {
      std::lock_guard lock(gate.mu);
      EXPECT_EQ(gate.entered, 3);  // the fourth waits for a worker
    }
    gate.release();
    for (auto& reply : replies) EXPECT_TRUE(reply.get().has_value());
    std::this_thread::sleep_for(100ms);
  }
}

TEST_F(DispatcherTest, ManyConcurrentCallersEachGetTheirReply) {
  gate.release();
  Dispatcher dispatcher(registry);
  constexpr int callers = 8;
  constexpr int callsEach = 50;
  std::vector<std::jthread> threads;
  std::atomic<int> replies = 0;
  for (int t = 0; t < callers; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < callsEach; ++i) {
        Replies r;
        dispatcher.dispatch("w" + std::to_string(t), std::to_string(i), wait, json::Array{}, r.fn());
        if (i % 5 == 0) dispatcher.cancel("w" + std::to_string(t), std::to_string(i));
        const Reply reply = r.get();
        if (reply.has_value() || reply.error() == "call cancelled") ++replies;
      }
    });
  }
  threads.clear();
  EXPECT_EQ(replies, callers * callsEach);
}

}  // namespace
}  // namespace tavonix::bridge
