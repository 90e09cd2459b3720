#include "core/context.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace tavonix {
namespace {

using namespace std::chrono_literals;

TEST(ContextTest, BackgroundNeverEnds) {
  const Context ctx = Context::background();
  EXPECT_FALSE(ctx.done());
  EXPECT_FALSE(ctx.deadline().has_value());
  EXPECT_TRUE(ctx.sleepFor(1ms));
}

TEST(ContextTest, DeadlineExpiresAndChildrenOnlyShortenIt) {
  const Context parent = Context::background().withTimeout(30ms);
  const Context longer = parent.withTimeout(1h);
  const Context shorter = parent.withTimeout(1ms);

  EXPECT_EQ(longer.deadline(), parent.deadline());
  EXPECT_LT(*shorter.deadline(), *parent.deadline());
  EXPECT_FALSE(longer.sleepFor(1h));
  ASSERT_TRUE(longer.err().has_value());
  EXPECT_TRUE(longer.err()->same(Context::deadlineExceededError()));
  EXPECT_EQ(longer.remaining(), Context::Clock::duration::zero());
}

TEST(ContextTest, CancelReachesDescendantsAndWakesSleepers) {
  auto [run, cancel] = Context::background().withCancel();
  const Context grandchild = run.withTimeout(1h).withTimeout(1h);
  const Context unrelated = Context::background().withTimeout(1h);

  std::thread canceller([cancel = cancel] {
    std::this_thread::sleep_for(20ms);
    cancel();
  });
  const auto started = Context::Clock::now();
  EXPECT_FALSE(grandchild.sleepFor(1h));
  EXPECT_LT(Context::Clock::now() - started, 10s);
  canceller.join();

  EXPECT_EQ(grandchild.err()->text(), "context canceled");
  EXPECT_TRUE(run.done());
  EXPECT_FALSE(unrelated.done());
  cancel();  // a second call is harmless
}

TEST(ContextTest, ChildOfCancelledContextStartsCancelled) {
  auto [run, cancel] = Context::background().withCancel();
  cancel();
  EXPECT_TRUE(run.withTimeout(1h).done());
  EXPECT_TRUE(run.withCancel().first.done());
}

}  // namespace
}  // namespace tavonix
