#include "services/update_version.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavonix::services {
namespace {

TEST(UpdateVersionTest, ParsesVersionsAndRefusesEverythingElse) {
  struct Case {
    std::string text;
    std::optional<Semver> parsed;
  };
  const std::vector<Case> cases = {
      {"0.9.4-beta.2", Semver{0, 9, 4, {"beta", "2"}}},
      {"v1.2.3", Semver{1, 2, 3, {}}},
      {"V1.2.3", Semver{1, 2, 3, {}}},
      {"vV1.2.3", Semver{1, 2, 3, {}}},
      {"v 1.2.3 ", Semver{1, 2, 3, {}}},
      {"1.0.0+build.7", Semver{1, 0, 0, {}}},
      {"1.0.0-rc.1+build-7", Semver{1, 0, 0, {"rc", "1"}}},
      {"1.0.0-x-y", Semver{1, 0, 0, {"x-y"}}},
      {"1.0.0-α", Semver{1, 0, 0, {"α"}}},
      {"0.0.0", Semver{0, 0, 0, {}}},
      {"9223372036854775807.0.0", Semver{9223372036854775807, 0, 0, {}}},
      {"", std::nullopt},
      {"v", std::nullopt},
      {"Vv1.2.3", std::nullopt},
      {" v1.2.3", std::nullopt},
      {"1.2", std::nullopt},
      {"1.2.3.4", std::nullopt},
      {"01.0.0", std::nullopt},
      {"1.00.0", std::nullopt},
      {"1..3", std::nullopt},
      {"1.2.x", std::nullopt},
      {"1.2.+3", std::nullopt},
      {"9223372036854775808.0.0", std::nullopt},
      {"1.2.3-", std::nullopt},
      {"1.2.3-beta..1", std::nullopt},
      {"1.2.3-beta.", std::nullopt},
      {"+1.2.3", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto parsed = parseSemver(c.text);
    ASSERT_EQ(parsed.has_value(), c.parsed.has_value()) << '"' << c.text << '"';
    if (!parsed) continue;
    EXPECT_EQ(parsed->major, c.parsed->major) << c.text;
    EXPECT_EQ(parsed->minor, c.parsed->minor) << c.text;
    EXPECT_EQ(parsed->patch, c.parsed->patch) << c.text;
    EXPECT_EQ(parsed->prerelease, c.parsed->prerelease) << c.text;
  }
}

TEST(UpdateVersionTest, OrdersVersionsWithTheirPreReleases) {
  // Each is below the next.
  const std::vector<std::string> ascending = {
      "0.9.4-beta.2",     "0.9.4-beta.10", "0.9.4-rc.1",   "0.9.4",
      "v0.9.5",           "0.10.0",        "1.0.0-2",      "1.0.0-10",
      "1.0.0-a",          "1.0.0-a.1",     "1.0.0-alpha",  "1.0.0-alpha.1",
      "1.0.0-alpha.beta", "1.0.0-beta",    "1.0.0-beta.2", "1.0.0-beta.11",
      "1.0.0-rc.1",       "1.0.0",         "2.0.0",
  };
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    EXPECT_EQ(compareSemver(ascending[i], ascending[i]), 0) << ascending[i];
    for (std::size_t j = i + 1; j < ascending.size(); ++j) {
      EXPECT_EQ(compareSemver(ascending[i], ascending[j]), -1) << ascending[i] << " < " << ascending[j];
      EXPECT_EQ(compareSemver(ascending[j], ascending[i]), 1) << ascending[j] << " > " << ascending[i];
    }
  }
}

TEST(UpdateVersionTest, ComparesTheEdgeCases) {
  struct Case {
    std::string a;
    std::string b;
    int order;
  };
  const std::vector<Case> cases = {
      // Build metadata and prefixes do not count.
      {"1.0.0+a", "1.0.0+b", 0},
      {"v1.0.0", "1.0.0", 0},
      // Numbers with a sign count as numbers; too large ones as text. (A "+"
      // starts build metadata, so only "-" reaches an identifier.)
      {"1.0.0--3", "1.0.0-2", -1},
      {"1.0.0--3", "1.0.0-a", -1},
      {"1.0.0-99999999999999999999", "1.0.0-a", -1},
      {"1.0.0-99999999999999999999", "1.0.0-5", 1},
      // Numeric cores compare as numbers, not as text.
      {"10.0.0", "9.0.0", 1},
      // A text that is no version is compared byte by byte with the other.
      {"01.0.0", "1.0.0", -1},
      {"1.0.0", "01.0.0", 1},
      {"garbage", "0.9.4-beta.2", 1},
      {"", "0.0.1", -1},
      {"same", "same", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(compareSemver(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

}  // namespace
}  // namespace tavonix::services
