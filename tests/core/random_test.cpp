/*
 * Checks that randomBytes returns a usable result of the requested length and that two 32-byte
 * draws differ.
 */
#include "core/random.hpp"

#include <gtest/gtest.h>

namespace tavonix {
namespace {

TEST(RandomTest, GivesTheRequestedNumberOfFreshBytes) {
  EXPECT_EQ(randomBytes(0), "");
  auto first = randomBytes(32);
  auto second = randomBytes(32);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(first->size(), 32u);
  EXPECT_NE(*first, *second);
}

}  // namespace
}  // namespace tavonix
