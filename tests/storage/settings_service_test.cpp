/*
 * Checks how client settings survive the trip to and from a JSON file. Each test gets its own
 * temporary folder and a service pointed at a path inside it, with neither folder nor file present
 * at first. Decoding is tested by writing raw text with writeAll and calling Load, encoding by
 * calling Save and comparing the bytes from readAll, so an error shared by both directions cannot
 * hide behind a round trip. Further tests cover permissions, failed saves, loads that run beside
 * saves, and the path derived from the environment.
 */
#include "services/settings_service.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.hpp"

namespace tavonix::services {
namespace {

using models::ClientSettings;

// A file that cannot be opened reads as an empty string, so this helper does not tell a missing
// file from an empty one.
std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Creates the parent folders itself, so a test can use it before any Save. The unnamed stream is
// destroyed at the end of the statement, which flushes and closes the file before Load reads it.
void writeAll(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// The mask drops the file type bits: a regular file with mode 0100600 gives 0600. When stat fails,
// the zeroed struct makes the result 0.
unsigned modeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

class SettingsServiceTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  // Members are initialised in declaration order, so this must stay between dir, which it reads,
  // and service, which takes it.
  std::filesystem::path file = dir.path() / "Tavonix" / "settings.json";
  SettingsService service{file};
};

TEST_F(SettingsServiceTest, MissingFileGivesDefaultsAndCreatesNothing) {
  const auto settings = service.Load();
  ASSERT_TRUE(settings) << settings.error().text();
  EXPECT_EQ(*settings, ClientSettings::defaults());
  // The literals pin the values themselves; the comparison with defaults() alone would still pass
  // if the defaults changed.
  EXPECT_EQ(settings->LastSection, "home");
  EXPECT_EQ(settings->MainWindow.Width, 1536);
  EXPECT_EQ(settings->MainWindow.Height, 1024);
  EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
}

// Fields absent from the file stay zero or empty instead of taking their defaults: "{}" gives
// width 0, not 1536.
TEST_F(SettingsServiceTest, DecodesFromZeroAndMigratesBySchemaVersion) {
  struct Case {
    std::string content;
    bool closeToTray;
    std::string lastSection;
    bool notifyFriendRequests;
    bool notifyDirectMessages;
    bool notifyBackend;
    std::int64_t width;
  };
  // Migration overrides stored values: at version 1 a stored notifyBackend of false becomes true,
  // and at version 3 the same happens to notifyDirectMessages while notifyFriendRequests stays
  // false. At version 4 nothing is switched on. The last two rows show that keys match in any
  // letter case, that the unknown key "x" is ignored, and that null leaves a field at zero.
  const Case cases[] = {
      // No version: every notification switch comes on, the rest stays zero.
      {"{}", false, "", true, true, true, 0},
      {R"({"schemaVersion":1,"notifyBackend":false})", false, "", true, true, true, 0},
      // Version 3 is not below 3: only the direct-message switch is added.
      {R"({"schemaVersion":3,"notifyDirectMessages":false})", false, "", false, true, false, 0},
      {R"({"schemaVersion":4})", false, "", false, false, false, 0},
      {R"({"SCHEMAVERSION":4,"CloseToTray":true,"lastSection":"servers","mainWindow":{"width":800},"x":1})",
       true, "servers", false, false, false, 800},
      {R"({"schemaVersion":4,"closeToTray":null,"lastSection":null})", false, "", false, false, false, 0},
  };
  for (const Case& c : cases) {
    // Each row replaces the same file under one service, so a Load that kept an earlier result
    // would fail here.
    writeAll(file, c.content);
    const auto settings = service.Load();
    ASSERT_TRUE(settings) << c.content << ": " << settings.error().text();
    // The loaded version is 4 whatever the file said, even when it named none.
    EXPECT_EQ(settings->SchemaVersion, 4) << c.content;
    EXPECT_EQ(settings->CloseToTray, c.closeToTray) << c.content;
    EXPECT_EQ(settings->LastSection, c.lastSection) << c.content;
    EXPECT_EQ(settings->NotifyFriendRequests, c.notifyFriendRequests) << c.content;
    EXPECT_EQ(settings->NotifyDirectMessages, c.notifyDirectMessages) << c.content;
    EXPECT_EQ(settings->NotifyBackend, c.notifyBackend) << c.content;
    EXPECT_EQ(settings->MainWindow.Width, c.width) << c.content;
    EXPECT_FALSE(settings->StartMinimised) << c.content;
  }
}

TEST_F(SettingsServiceTest, InvalidContentIsAnError) {
  // An empty file is an error although a missing one gives defaults. The other rows cover a wrong
  // type, text or a second document after the object, a fraction, an integer too large for 64
  // bits, an array at the top level and input that ends early.
  const std::string cases[] = {
      R"({"closeToTray":"yes"})",
      "{}x",
      "",
      "{} {}",
      R"({"schemaVersion":1.5})",
      R"({"schemaVersion":99999999999999999999})",
      "[]",
      "{\"lastSection\":",
  };
  for (const std::string& content : cases) {
    writeAll(file, content);
    EXPECT_FALSE(service.Load()) << content;
  }
}

TEST_F(SettingsServiceTest, SaveWritesTheExactFileFormat) {
  ClientSettings settings = ClientSettings::defaults();
  // Save must write 4 whatever version the caller passes in.
  settings.SchemaVersion = 1;
  settings.LastSection = "<servers> & \xE2\x80\xA8";
  settings.MainWindow.X = -20;
  ASSERT_TRUE(service.Save(settings));

  // Comparing whole strings also fixes the key order, the two-space indent and the absence of a
  // final newline.
  EXPECT_EQ(readAll(file),
            "{\n"
            "  \"schemaVersion\": 4,\n"
            "  \"closeToTray\": true,\n"
            "  \"startMinimised\": false,\n"
            "  \"lastSection\": \"\\u003cservers\\u003e \\u0026 \\u2028\",\n"
            "  \"friendsRailCollapsed\": false,\n"
            "  \"reducedMotion\": false,\n"
            "  \"desktopNotifications\": true,\n"
            "  \"notifyBackend\": true,\n"
            "  \"notifyFriendRequests\": true,\n"
            "  \"notifyFriendOnline\": true,\n"
            "  \"notifyFriendGame\": true,\n"
            "  \"notifyDirectMessages\": true,\n"
            "  \"mainWindow\": {\n"
            "    \"x\": -20,\n"
            "    \"y\": 0,\n"
            "    \"width\": 1536,\n"
            "    \"height\": 1024,\n"
            "    \"maximised\": false\n"
            "  }\n"
            "}");
  const auto loaded = service.Load();
  ASSERT_TRUE(loaded);
  settings.SchemaVersion = 4;
  EXPECT_EQ(*loaded, settings);
}

TEST_F(SettingsServiceTest, SaveCreatesPrivateFoldersAndFile) {
  SettingsService nested(dir.path() / "a" / "b" / "Tavonix" / "settings.json");
  ASSERT_TRUE(nested.Save(ClientSettings::defaults()));
  EXPECT_EQ(modeOf(dir.path() / "a"), 0700u);
  // Folders further up that Save had to create get the same mode as the innermost one.
  EXPECT_EQ(modeOf(dir.path() / "a" / "b" / "Tavonix"), 0700u);
  EXPECT_EQ(modeOf(nested.path()), 0600u);
  EXPECT_FALSE(std::filesystem::exists(nested.path().string() + ".tmp"));
}

TEST_F(SettingsServiceTest, FailedSaveKeepsThePreviousFile) {
  ClientSettings first = ClientSettings::defaults();
  first.LastSection = "first";
  ASSERT_TRUE(service.Save(first));
  const std::string before = readAll(file);

  // A directory where the temporary file should go makes the write fail.
  std::filesystem::create_directory(file.string() + ".tmp");
  ClientSettings second = first;
  second.LastSection = "second";
  const auto saved = service.Save(second);
  ASSERT_FALSE(saved);
  // The error has to name the temporary path, which is where the write failed, and not the
  // settings file.
  EXPECT_NE(saved.error().text().find("settings.json.tmp"), std::string::npos);
  EXPECT_EQ(readAll(file), before);

  // A file where the folder should be fails the folder creation.
  SettingsService blocked(file / "inner" / "settings.json");
  EXPECT_FALSE(blocked.Save(first));
}

// The two values differ in length by 399 characters, so a load that caught a half-written file
// would fail to parse or give a section that is neither of them.
TEST_F(SettingsServiceTest, ConcurrentLoadsSeeWholeFiles) {
  ClientSettings a = ClientSettings::defaults();
  a.LastSection = std::string(400, 'a');
  ClientSettings b = ClientSettings::defaults();
  b.LastSection = "b";
  // Without this first save an early Load could return the defaults, whose section "home" fails
  // the check below.
  ASSERT_TRUE(service.Save(a));

  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop goes on changing it. A failed ASSERT inside the
    // lambda ends only that thread's work.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        if (t == 0) {
          ASSERT_TRUE(service.Save(i % 2 ? a : b));
        } else {
          const auto loaded = service.Load();
          ASSERT_TRUE(loaded) << loaded.error().text();
          EXPECT_TRUE(loaded->LastSection == a.LastSection || loaded->LastSection == "b");
        }
      }
    });
  }
  // The threads use locals of this test by reference, so they must end before it returns.
  for (auto& thread : threads) thread.join();
}

TEST(SettingsServiceFactoryTest, PathFollowsTheConfigFolder) {
  testing::TempDir dir;
  const char* previous = std::getenv("XDG_CONFIG_HOME");
  // The value is copied because setenv may invalidate the pointer from getenv. The pointer's null
  // test still separates an unset variable from an empty one when restoring.
  const std::string saved = previous ? previous : "";
  ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  const SettingsService service = NewSettingsService("Tavonix");
  // EXPECT lets the test go on after a mismatch, so the variable is restored for later tests in
  // the process.
  EXPECT_EQ(service.path(), dir.path() / "Tavonix" / "settings.json");
  if (previous) {
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace tavonix::services
