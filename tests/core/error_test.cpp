#include "core/error.hpp"

#include <gtest/gtest.h>

namespace tavonix {
namespace {

struct Payload {
  int status;
};

TEST(ErrorTest, WrapJoinsTextsAndKeepsTheCauseReachable) {
  const Error inner = Error::withPayload("NOT_FOUND: gone", Payload{404});
  const Error outer = Error::wrap("SECURE_STORAGE_UNAVAILABLE", Error::wrap("account profile request", inner));

  EXPECT_EQ(outer.text(), "SECURE_STORAGE_UNAVAILABLE: account profile request: NOT_FOUND: gone");
  ASSERT_NE(outer.find<Payload>(), nullptr);
  EXPECT_EQ(outer.find<Payload>()->status, 404);
  EXPECT_EQ(Error::code("X").find<Payload>(), nullptr);
}

TEST(ErrorTest, IdentityIsNotText) {
  static const Error sentinel = Error::code("secure credential not found");
  const Error lookalike = Error::code("secure credential not found");
  const Error copy = sentinel;

  EXPECT_TRUE(copy.same(sentinel));
  EXPECT_FALSE(lookalike.same(sentinel));
  EXPECT_TRUE(Error::wrap("read", copy).is(sentinel));
  EXPECT_FALSE(Error::wrap("read", lookalike).is(sentinel));
}

}  // namespace
}  // namespace tavonix
