/*
 * Checks which of XDG_CONFIG_HOME and HOME decides the result of userConfigDir, and that it falls
 * back to the current folder when neither is usable.
 */
#include "platform/user_dirs.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/scoped_env.hpp"

namespace tavonix::platform {
namespace {

TEST(UserDirsTest, ConfigDirRules) {
  struct Row {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string want;
  };
  const Row rows[] = {
      {"/x/config", "/home/u", "/x/config"},
      {"/x/config", std::nullopt, "/x/config"},
      {"", "/home/u", "/home/u/.config"},
      {std::nullopt, "/home/u", "/home/u/.config"},
      {"relative/config", "/home/u", "/home/u/.config"},  // relative XDG_CONFIG_HOME is ignored
      {std::nullopt, "", "."},
      {std::nullopt, std::nullopt, "."},
      {"", "", "."},
  };
  for (const Row& row : rows) {
    // The placeholder keeps an unset variable apart from an empty one in the failure message,
    // since the table has rows for both.
    SCOPED_TRACE(row.xdg.value_or("<unset>") + " / " + row.home.value_or("<unset>"));
    testing::ScopedEnv env;
    env.set("XDG_CONFIG_HOME", row.xdg).set("HOME", row.home);
    EXPECT_EQ(userConfigDir(), std::filesystem::path(row.want));
  }
}

}  // namespace
}  // namespace tavonix::platform
