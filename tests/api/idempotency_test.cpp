/*
 * Checks that idempotency keys are fresh, have a fixed form and report a failing random source by
 * code alone.
 */
#include "api/idempotency.hpp"

#include <gtest/gtest.h>

namespace tavonix::api {
namespace {

TEST(IdempotencyTest, KeysAreFreshAndWellFormed) {
  auto first = newIdempotencyKey();
  auto second = newIdempotencyKey();
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(*first, *second);
  for (const std::string& key : {*first, *second}) {
    EXPECT_EQ(key.size(), 40u);
    EXPECT_TRUE(key.starts_with("tavonix-"));
    // The search starts at index 8, behind the prefix, whose letters are not all hex digits.
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef", 8), std::string::npos) << key;
  }
}

TEST(IdempotencyTest, KeyWritesEachByteHighNibbleFirst) {
  // The length is given because the first byte is zero, where a plain C string would end.
  const std::string bytes("\x00\x01\x0f\x10\xab\xff\x7f\x80\x12\x34\x56\x78\x9a\xbc\xde\xf0", 16);
  EXPECT_EQ(idempotencyKeyFrom(bytes), "tavonix-00010f10abff7f80123456789abcdef0");
}

TEST(IdempotencyTest, AFailingRandomSourceGivesOnlyTheCode) {
  auto key = idempotencyKeyFrom(fail("random source: broken"));
  ASSERT_FALSE(key);
  EXPECT_EQ(key.error().text(), "IDEMPOTENCY_KEY_GENERATION_FAILED");
  EXPECT_EQ(key.error().cause(), nullptr);
}

}  // namespace
}  // namespace tavonix::api
