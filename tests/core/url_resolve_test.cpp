/*
 * Checks how resolveURL combines a base with a reference and how parseURL splits a URL into its
 * parts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/http/url_parts.hpp"

namespace tavonix::http {
namespace {

TEST(URLResolveTest, ReadsReferencesAgainstTheBase) {
  struct Case {
    std::string base;
    std::string reference;
    std::optional<std::string> resolved;
  };
  // For ../up against /a/b the last segment b is dropped and .. removes a, which leaves /up. The
  // base's query is not carried over, and a reference with its own host also loses the base's
  // port.
  const Case cases[] = {
      {"https://h.example/a/b?q=1", "c", "https://h.example/a/c"},
      {"https://h.example/a/b", "/root", "https://h.example/root"},
      {"https://h.example/a/b", "../up?x=1", "https://h.example/up?x=1"},
      {"https://h.example:8443/a", "//other.example/x", "https://other.example/x"},
      {"https://h.example/a", "HTTP://Other.example/y", "http://Other.example/y"},
      {"not a url", "/x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(resolveURL(c.base, c.reference), c.resolved) << c.reference;
}

TEST(URLResolveTest, TellsPortPathQueryAndFragment) {
  const auto parts = parseURL("HTTPS://Updates.Example:8443/updates_tavonix/a%20b.deb?");
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->hostAndPort(), "Updates.Example:8443");
  EXPECT_EQ(parts->path, "/updates_tavonix/a%20b.deb");
  EXPECT_EQ(parts->unescapedPath, "/updates_tavonix/a b.deb");
  // A bare ? counts as a query that is present, just as the bare # below counts as a fragment.
  EXPECT_TRUE(parts->query);
  EXPECT_FALSE(parts->fragment);

  const auto plain = parseURL("https://updates.example/x/../y#");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->hostAndPort(), "updates.example");
  // Dot segments are already resolved by parsing: /x/../y becomes /y.
  EXPECT_EQ(plain->path, "/y");
  EXPECT_FALSE(plain->query);
  EXPECT_TRUE(plain->fragment);
}

}  // namespace
}  // namespace tavonix::http
