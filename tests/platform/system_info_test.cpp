/*
 * Checks how environment text becomes the labels shown for desktop and language, and how
 * GetSystemInfo joins them with build constants, host name and processor count. The tables pass
 * text straight to the label functions, while the later tests change the process environment or
 * the thread's affinity mask. The last test fixes the JSON form of the result.
 */
#include "platform/system_info.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "support/scoped_env.hpp"
#include "tavonix/build_config.hpp"

namespace tavonix::platform {
namespace {

using std::nullopt;
using std::optional;
using std::string;

// Known desktops are found inside longer text, as in "plasmawayland", and regardless of case. An
// unknown name is returned trimmed but otherwise unchanged, so "sway" stays "sway".
TEST(SystemInfoTest, DesktopLabels) {
  struct Row {
    string xdgCurrentDesktop;
    string desktopSession;
    string want;
  };
  const Row rows[] = {
      {"ubuntu:GNOME", "", "GNOME"},
      {"X-Cinnamon", "", "Cinnamon"},
      {"GNOME-Classic:GNOME", "", "GNOME"},
      {"Cinnamon:GNOME", "", "Cinnamon"},  // cinnamon is tested first
      {"KDE", "", "KDE Plasma"},
      {"plasmawayland", "", "KDE Plasma"},
      {"XFCE", "", "Xfce"},
      {"MATE", "", "MATE"},
      {"sway", "", "sway"},
      {"  Hyprland \n", "", "Hyprland"},
      {"", "", "Nicht verfügbar"},
      {"   ", "\t", "Nicht verfügbar"},
      {"", "xfce", "Xfce"},       // DESKTOP_SESSION when XDG_CURRENT_DESKTOP is empty
      {"  ", " i3 ", "i3"},       // … or blank
      {"sway", "gnome", "sway"},  // XDG_CURRENT_DESKTOP wins
  };
  for (const Row& row : rows) {
    // The brackets make blank and empty inputs visible in a failure message.
    SCOPED_TRACE("[" + row.xdgCurrentDesktop + "] [" + row.desktopSession + "]");
    EXPECT_EQ(desktopLabel(firstNonBlank(row.xdgCurrentDesktop, row.desktopSession)), row.want);
  }
}

// The encoding and any modifier are cut off and the underscore becomes a hyphen:
// "sr_RS.UTF-8@latin" gives "sr-RS". German and English get names, and a region without its own
// label, such as de_LU or en_IE, falls back to the bare language.
TEST(SystemInfoTest, LanguageLabels) {
  struct Row {
    string lang;
    string lcAll;
    string want;
  };
  const Row rows[] = {
      {"de_DE.UTF-8", "", "Deutsch (Deutschland)"},
      {"de-de", "", "Deutsch (Deutschland)"},
      {"de_AT.UTF-8", "", "Deutsch (Österreich)"},
      {"DE-AT", "", "Deutsch (Österreich)"},
      {"de_CH.UTF-8", "", "Deutsch (Schweiz)"},
      {"de_LU.UTF-8", "", "Deutsch"},
      {"de", "", "Deutsch"},
      {"en_GB.UTF-8", "", "Englisch (Vereinigtes Königreich)"},
      {"en_US.UTF-8", "", "Englisch (USA)"},
      {"en-us", "", "Englisch (USA)"},
      {"en_IE.UTF-8", "", "Englisch"},
      {"fr_FR.UTF-8", "", "fr-FR"},
      {"pt_BR", "", "pt-BR"},
      {"sr_RS.UTF-8@latin", "", "sr-RS"},
      {"C", "", "C"},
      {"C.UTF-8", "", "C"},
      {"POSIX", "", "POSIX"},
      {"  fr_CA.UTF-8  ", "", "fr-CA"},
      {"", "", "Nicht verfügbar"},
      {" ", " ", "Nicht verfügbar"},
      {"", "en_US", "Englisch (USA)"},  // LANG unset, LC_ALL en_US
      {"", "fr_BE.UTF-8", "fr-BE"},
      {"fr_FR.UTF-8", "de_DE.UTF-8", "fr-FR"},  // LANG wins
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("[" + row.lang + "] [" + row.lcAll + "]");
    EXPECT_EQ(languageLabel(firstNonBlank(row.lang, row.lcAll)), row.want);
  }
}

TEST(SystemInfoTest, GetSystemInfoFromTheEnvironment) {
  testing::ScopedEnv env;
  // The preferred variable of each pair is removed, so the results below can only come from the
  // second one.
  env.set("XDG_CURRENT_DESKTOP", nullopt)
      .set("DESKTOP_SESSION", "ubuntu:GNOME")
      .set("LANG", nullopt)
      .set("LC_ALL", "en_US");

  const models::SystemInfo info = GetSystemInfo();
  EXPECT_EQ(info.TavonixVersion, build::version);
  EXPECT_EQ(info.OperatingSystem, "Linux");
  EXPECT_EQ(info.Architecture, build::architectureLabel);
  EXPECT_EQ(info.RuntimeVersion, build::runtimeVersion);
  EXPECT_FALSE(info.RuntimeVersion.empty());
  EXPECT_EQ(info.Desktop, "GNOME");
  EXPECT_EQ(info.Language, "Englisch (USA)");

  // The buffer starts zeroed and one byte is held back, because gethostname need not terminate a
  // name it has cut short.
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(info.ComputerName, host);

  EXPECT_GE(info.ProcessorCores, 1);
  EXPECT_EQ(info.ProcessorCores, usableProcessorCount());
}

TEST(SystemInfoTest, NothingSetGivesNichtVerfuegbar) {
  testing::ScopedEnv env;
  // All four must go, since either variable of a pair is enough to produce a label.
  env.set("XDG_CURRENT_DESKTOP", nullopt)
      .set("DESKTOP_SESSION", nullopt)
      .set("LANG", nullopt)
      .set("LC_ALL", nullopt);
  const models::SystemInfo info = GetSystemInfo();
  EXPECT_EQ(info.Desktop, "Nicht verfügbar");
  EXPECT_EQ(info.Language, "Nicht verfügbar");
}

TEST(SystemInfoTest, ProcessorCountFollowsTheAffinityMask) {
  cpu_set_t original;
  CPU_ZERO(&original);
  ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
  EXPECT_EQ(usableProcessorCount(), CPU_COUNT(&original));

  cpu_set_t one;
  CPU_ZERO(&one);
  // Takes the first processor the thread may already use instead of assuming number 0: a mask of
  // {2, 3} gives {2}. The kernel rejects a mask without a permitted processor.
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &original)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  // Deliberately not fatal: an ASSERT failing here would leave the test before the mask is
  // restored, and later tests would see a single processor.
  EXPECT_EQ(usableProcessorCount(), 1);
  ASSERT_EQ(sched_setaffinity(0, sizeof original, &original), 0);
}

}  // namespace
}  // namespace tavonix::platform

namespace tavonix::platform {
namespace {

TEST(SystemInfoTest, JSONRecordKeysAndOrder) {
  // Filled by hand, not by GetSystemInfo, so the expected text is the same on every machine.
  models::SystemInfo info;
  info.TavonixVersion = "0.9.4-beta.2";
  info.OperatingSystem = "Linux";
  info.Architecture = "64-Bit (x86-64)";
  info.ComputerName = "host";
  info.Desktop = "GNOME";
  info.ProcessorCores = 8;
  info.Language = "Deutsch (Österreich)";
  info.RuntimeVersion = "GNU 12.2.0";
  const std::string text = json::encode(info);
  EXPECT_EQ(text,
            "{\"tavonix_version\":\"0.9.4-beta.2\",\"operating_system\":\"Linux\",\"architecture\":\"64-Bit "
            "(x86-64)\",\"computer_name\":\"host\",\"desktop\":\"GNOME\",\"processor_cores\":8,\"language\":"
            "\"Deutsch (Österreich)\",\"runtime_version\":\"GNU 12.2.0\"}");

  // Reading the same text back shows that the number and the non-ASCII letter survive both
  // directions.
  const Result<models::SystemInfo> back = json::decode<models::SystemInfo>(text);
  ASSERT_TRUE(back) << back.error().text();
  EXPECT_EQ(back->ProcessorCores, 8);
  EXPECT_EQ(back->Language, "Deutsch (Österreich)");
  EXPECT_EQ(back->RuntimeVersion, "GNU 12.2.0");
}

}  // namespace
}  // namespace tavonix::platform
