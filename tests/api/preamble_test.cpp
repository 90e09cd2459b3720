/*
 * Checks the step that fetches a token and then opens a timed context for the call.
 */
#include "services/preamble.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

TEST(PreambleTest, TokenFailureIsReturnedUnchanged) {
  const Error authRequired = Error::code("AUTH_REQUIRED");
  auto scope = tokenAndContext([&]() -> Result<std::string> { return fail(authRequired); }, 20s);
  ASSERT_FALSE(scope);
  EXPECT_TRUE(scope.error().same(authRequired));
}

TEST(PreambleTest, DeadlineStartsOnceTheTokenIsThere) {
  const auto started = Context::Clock::now();
  auto scope = tokenAndContext(
      []() -> Result<std::string> {
        std::this_thread::sleep_for(50ms);
        return "access-token";
      },
      10s);
  ASSERT_TRUE(scope);
  EXPECT_EQ(scope->token, "access-token");
  ASSERT_TRUE(scope->ctx.deadline().has_value());
  // The lower bound includes the 50 ms spent on the token: a deadline set before the fetch would
  // fall short of it, and a slow login would eat into the call's time.
  EXPECT_GE(*scope->ctx.deadline(), started + 50ms + 10s);
  EXPECT_LE(*scope->ctx.deadline(), Context::Clock::now() + 10s);
  EXPECT_FALSE(scope->ctx.done());
}

}  // namespace
}  // namespace tavonix::services
