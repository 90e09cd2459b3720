// The local state must survive the client dying at any moment. A forked
// child saves in a loop through the real save path and is killed with
// SIGKILL at a random moment; after each kill the file must hold exactly
// the content of the last save the child finished or of the one it was in.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/json/text.hpp"
#include "security/reauth_marker.hpp"
#include "services/settings_service.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tavonix {
namespace {

namespace fs = std::filesystem;
using models::ClientSettings;

constexpr int kills = 1000;

std::optional<std::string> readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::set<std::string> entriesOf(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
  return names;
}

// Generation g of a writer: sizes from a few hundred bytes to a few pages, so
// that a torn or mixed file cannot pass for a whole one.
ClientSettings generation(char writer, std::int64_t g) {
  ClientSettings settings = ClientSettings::defaults();
  settings.LastSection = std::string(1, writer) + "-" + std::to_string(g) + "-" +
                         std::string(static_cast<std::size_t>(g % 5) * 1500, writer);
  settings.MainWindow.X = g;
  return settings;
}

// The file's bytes as a save of this record writes them.
std::string fileContent(const ClientSettings& settings) {
  return json::writeIndented(json::toValue(settings));
}

// A child process that runs step(1), step(2), … until it is killed and
// reports each finished step through a pipe. The constructor returns once
// the child runs, so that kill moments fall among its saves and not into a
// fork, which takes longer than a save on a busy or instrumented build.
class Saver {
 public:
  Saver(std::int64_t first, const std::function<void(std::int64_t)>& step) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::int64_t started = first - 1;
      if (::write(fds[1], &started, sizeof started) != sizeof started) ::_exit(3);
      for (std::int64_t g = first;; ++g) {
        step(g);
        if (::write(fds[1], &g, sizeof g) != sizeof g) ::_exit(3);
      }
    }
    ::close(fds[1]);
    reports_ = fds[0];
    std::int64_t started = 0;
    if (::read(reports_, &started, sizeof started) != sizeof started) throw std::runtime_error("saver start");
  }
  ~Saver() {
    if (pid_ > 0) kill();
    ::close(reports_);
  }
  Saver(const Saver&) = delete;
  Saver& operator=(const Saver&) = delete;

  // Waits until the child has reported the given step.
  void waitFor(std::int64_t step) {
    for (std::int64_t g = 0; g < step;) {
      if (::read(reports_, &g, sizeof g) != sizeof g) throw std::runtime_error("saver ended");
    }
  }

  // Kills the child, waits for it and returns the last step it reported.
  std::optional<std::int64_t> kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saver ended on its own: " << status;
    std::optional<std::int64_t> last;
    std::int64_t g = 0;
    while (::read(reports_, &g, sizeof g) == sizeof g) last = g;
    return last;
  }

 private:
  pid_t pid_ = -1;
  int reports_ = -1;
};

void sleepFor(std::chrono::nanoseconds duration) {
  timespec ts{static_cast<time_t>(duration.count() / 1'000'000'000),
              static_cast<long>(duration.count() % 1'000'000'000)};
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// Kill moments range over a few saves, as long as a saving child (which
// ends at once when a save fails) takes for them on this machine: its first saves are slower than the
// parent's (the fork's memory is copied as it is written, a lot of it under a sanitizer).
std::chrono::nanoseconds killWindow(const std::function<void()>& save) {
  constexpr std::int64_t samples = 10;
  const auto start = std::chrono::steady_clock::now();
  Saver probe(1, [&](std::int64_t) { save(); });
  probe.waitFor(samples);
  const auto each = (std::chrono::steady_clock::now() - start) / samples;
  probe.kill();
  return std::max<std::chrono::nanoseconds>(3 * each, std::chrono::microseconds(300));
}

class CrashSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto seed = std::random_device{}();
    random.seed(seed);
    std::cout << "kill moments seeded with " << seed << "\n";
    // In memory where the system has it: what a killed process leaves is the
    // same there, and saves that sync to a disk would stretch every round.
    testing::ScopedEnv env;
    if (fs::is_directory("/dev/shm")) env.set("TMPDIR", "/dev/shm");
    folder.emplace();
  }
  const fs::path& dir() const { return folder->path(); }
  std::chrono::nanoseconds randomMoment(std::chrono::nanoseconds window) {
    return std::chrono::nanoseconds(std::uniform_int_distribution<std::int64_t>(0, window.count())(random));
  }

  std::optional<testing::TempDir> folder;
  std::mt19937_64 random;
};

TEST_F(CrashSafetyTest, SettingsFileIsTheOldOrTheNewSaveAfterEveryKill) {
  const fs::path file = dir() / "Tavonix" / "settings.json";
  services::SettingsService service(file);
  const auto window = killWindow([&] {
    if (!service.Save(generation('a', 0))) ::_exit(2);
  });

  std::int64_t current = 0;  // the generation the file holds
  for (int round = 0; round < kills; ++round) {
    std::optional<std::int64_t> reported;
    {
      Saver saver(current + 1, [&](std::int64_t g) {
        if (!service.Save(generation('a', g))) ::_exit(2);
      });
      sleepFor(randomMoment(window));
      reported = saver.kill();
    }
    const std::int64_t finished = reported.value_or(current);
    const auto content = readWhole(file);
    ASSERT_TRUE(content) << "round " << round << ": the settings file is gone";
    std::optional<std::int64_t> found;
    for (const std::int64_t g : {finished, finished + 1}) {
      auto expected = generation('a', g);
      expected.SchemaVersion = ClientSettings::currentSchemaVersion;
      if (*content == fileContent(expected)) found = g;
    }
    ASSERT_TRUE(found) << "round " << round << ": after save " << finished << " the file holds "
                       << content->size() << " bytes of neither that save nor the next";
    // Loading reads the settings file, never what a save left half-written.
    const auto loaded = service.Load();
    ASSERT_TRUE(loaded) << loaded.error().text();
    EXPECT_EQ(loaded->MainWindow.X, *found);
    const auto left = entriesOf(file.parent_path());
    ASSERT_TRUE(left == std::set<std::string>({"settings.json"}) ||
                left == std::set<std::string>({"settings.json", "settings.json.tmp"}))
        << "round " << round << ": " << left.size() << " entries";
    current = *found;
  }
  EXPECT_GT(current, 0);
}

// Two clients saving at once (a second instance, a devhost on the same
// home): each save replaces the whole file, so whoever renames last wins
// with a complete file of its own, whatever moment either of them dies.
TEST_F(CrashSafetyTest, TwoSaversDyingAtRandomLeaveOneWholeFile) {
  const fs::path file = dir() / "Tavonix" / "settings.json";
  services::SettingsService service(file);
  const auto window = killWindow([&] {
    if (!service.Save(generation('a', 0))) ::_exit(2);
  });
  std::int64_t next = 1;
  for (int round = 0; round < kills / 4; ++round) {
    {
      const auto save = [&](char writer) {
        return [&service, writer](std::int64_t g) {
          if (!service.Save(generation(writer, g))) ::_exit(2);
        };
      };
      Saver first(next, save('a'));
      Saver second(next, save('b'));
      sleepFor(randomMoment(window));
      first.kill();
      sleepFor(randomMoment(window) / 4);
      second.kill();
    }
    const auto content = readWhole(file);
    ASSERT_TRUE(content) << "round " << round;
    const auto loaded = service.Load();
    ASSERT_TRUE(loaded) << "round " << round << ": " << loaded.error().text();
    const char writer = loaded->LastSection.empty() ? '?' : loaded->LastSection[0];
    auto expected = generation(writer, loaded->MainWindow.X);
    expected.SchemaVersion = ClientSettings::currentSchemaVersion;
    ASSERT_EQ(*content, fileContent(expected)) << "round " << round << ": a mixed file";
    EXPECT_LE(entriesOf(file.parent_path()).size(), 2u) << "round " << round;
    next += 1000;
  }
}

TEST_F(CrashSafetyTest, ReauthMarkerIsWholeOrAbsentAfterEveryKill) {
  const fs::path marker = dir() / "Tavonix" / "auth" / "force-reauth";
  security::FileReauthMarkerStore store(marker);
  const auto window = killWindow([&] {
    if (!store.Mark() || !store.Clear()) ::_exit(2);
  });
  for (int round = 0; round < kills; ++round) {
    std::optional<std::int64_t> reported;
    {
      // Odd steps mark, even steps clear.
      Saver saver(1, [&](std::int64_t g) {
        if (!(g % 2 ? store.Mark() : store.Clear())) ::_exit(2);
      });
      sleepFor(randomMoment(window));
      reported = saver.kill();
    }
    const auto content = readWhole(marker);
    if (content) {
      ASSERT_EQ(*content, "1\n") << "round " << round << " after step " << reported.value_or(0);
    }
    const auto pending = store.Pending();
    ASSERT_TRUE(pending) << pending.error().text();
    EXPECT_EQ(*pending, content.has_value());
    const auto left = entriesOf(marker.parent_path());
    for (const std::string& name : left) {
      EXPECT_TRUE(name == "force-reauth" || name == "force-reauth.tmp") << "round " << round << ": " << name;
    }
  }
}

}  // namespace
}  // namespace tavonix
