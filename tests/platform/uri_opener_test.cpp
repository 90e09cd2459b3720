/*
 * Checks how a URI reaches the desktop's opener and how detached programs are started, using real
 * child processes. A shell script named xdg-open, put first on PATH, records its arguments in a
 * file and then lingers until the test creates a release file. The tests call the opener, read
 * that record back and look through /proc for children that still run or were left as zombies.
 * Because processes work at their own pace, results are polled for, and a record is moved to its
 * final name only once it is complete.
 */
#include "platform/uri_opener.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.hpp"
#include "support/eventually.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tavonix::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::eventually;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The children of this process and their states ('Z' for a zombie), from /proc.
std::vector<std::pair<int, char>> children() {
  std::vector<std::pair<int, char>> out;
  const int self = getpid();
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process may end between the listing and this read; the text is then empty, has no ")" and
    // the entry is skipped.
    const std::string stat = readFile(entry.path() / "stat");
    // pid (comm) state ppid …; comm may contain blanks and parentheses.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    // Reading starts after the last ")", so "42 (a) b) S 7 ..." still yields state S and parent 7.
    std::istringstream rest(stat.substr(close + 1));
    char state = 0;
    int ppid = 0;
    rest >> state >> ppid;
    if (ppid == self) out.emplace_back(std::stoi(name), state);
  }
  return out;
}

// A stand-in xdg-open, first on PATH, that writes its argument count and
// arguments (NUL-separated) to <dir>/argv once it runs and then waits until
// <dir>/release exists, so the test can see that the opener did not wait.
class FakeXdgOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    bin_ = dir_.path() / "bin";
    fs::create_directories(bin_);
    const fs::path script = bin_ / "xdg-open";
    std::ofstream out(script);
    // The argument count comes first, then each argument ends in a NUL, which no argument can
    // contain. The record is written under a name with the script's own pid and then moved, so a
    // reader that sees argv sees all of it, even with several fakes running. The loop also ends
    // when the directory disappears, so a fake does not linger after its test.
    out << "#!/bin/sh\n"
        << "out='" << dir_.path().string() << "'\n"
        << "{ printf '%s\\0' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > "
           "\"$out/argv.$$\"\n"
        << "mv \"$out/argv.$$\" \"$out/argv\"\n"
        << "while [ -d \"$out\" ] && [ ! -e \"$out/release\" ]; do sleep 0.05; done\n";
    // The script has to be flushed and closed before it is started: Linux can refuse to execute a
    // file that is still open for writing.
    out.close();
    fs::permissions(script, fs::perms::owner_all);
    // The system directories stay on PATH because the script itself needs mv and sleep.
    env_.set("PATH", bin_.string() + ":/usr/bin:/bin");
  }
  // Without the release the fakes would wait on and the check below would fail. Waiting for them
  // here also keeps them out of the next test's children().
  void TearDown() override {
    release();
    EXPECT_TRUE(eventually([] { return children().empty(); }));
  }

  // What the fake received, once it has run.
  std::vector<std::string> receivedArgs() {
    // An empty vector means that no record appeared in time; a real record has at least the count.
    if (!eventually([&] { return fs::exists(dir_.path() / "argv"); })) return {};
    const std::string raw = readFile(dir_.path() / "argv");
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    // Each NUL closes one part, so empty arguments survive: "1", NUL, NUL becomes {"1", ""}.
    for (auto nul = raw.find('\0'); nul != std::string::npos; nul = raw.find('\0', start)) {
      parts.push_back(raw.substr(start, nul - start));
      start = nul + 1;
    }
    return parts;
  }
  void release() { std::ofstream(dir_.path() / "release").put('x'); }

  testing::TempDir dir_;
  fs::path bin_;
  testing::ScopedEnv env_;
};

TEST_F(FakeXdgOpen, PassesTheUriAsOneVerbatimArgumentWithoutAShell) {
  const std::string canary = (dir_.path() / "pwned").string();
  // A shell that interpreted this text would create the canary through the semicolon, the
  // substitution, the backticks or the pipe. Quotes, blanks, the backslash and the newline would
  // also show any splitting or unescaping.
  const std::string uri = "https://example.test/a b?q=\"x\"&y='z'; touch " + canary + " $(touch " + canary +
                          ") `touch " + canary + "` | touch " + canary + " \\ * ~ \n#end";

  ASSERT_TRUE(OpenExternalURI(uri));

  const std::vector<std::string> args = receivedArgs();
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(args[0], "1");
  EXPECT_EQ(args[1], uri);
  release();
  EXPECT_TRUE(eventually([] { return children().empty(); }));
  // Checked only after the child has gone, so a command run late would have left its file by now.
  EXPECT_FALSE(fs::exists(canary));
}

TEST_F(FakeXdgOpen, DoesNotWaitAndLeavesNoZombie) {
  const auto before = std::chrono::steady_clock::now();
  ASSERT_TRUE(OpenExternalURI("halvenkor://join/42"));
  // Nothing has released the fake yet, so an opener that waited for it to end would not get here
  // at all.
  EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);

  // Still running (it waits for the release file) after the call returned.
  ASSERT_EQ(receivedArgs(), (std::vector<std::string>{"1", "halvenkor://join/42"}));
  // The record exists, so the script has got as far as its waiting loop and must show up as
  // exactly one live child.
  const auto running = children();
  ASSERT_EQ(running.size(), 1u);
  EXPECT_NE(running[0].second, 'Z');

  release();
  // Once it ends it is reaped: no child at all, zombie or not.
  EXPECT_TRUE(eventually([] { return children().empty(); })) << children().size();
}

TEST_F(FakeXdgOpen, ManyOpensLeaveNoZombies) {
  release();  // every fake ends at once
  // The fakes overlap and replace each other's argv, so only their disappearance is checked, not
  // what they received.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(OpenExternalURI("https://example.test/" + std::to_string(i)));
  EXPECT_TRUE(eventually([] { return children().empty(); })) << children().size();
}

TEST_F(FakeXdgOpen, EmptyUriIsStillOneArgument) {
  ASSERT_TRUE(OpenExternalURI(""));
  EXPECT_EQ(receivedArgs(), (std::vector<std::string>{"1", ""}));
}

TEST_F(FakeXdgOpen, TheOpenerFunctionTypeCarriesTheSystemOpener) {
  const UriOpener open = systemUriOpener();
  ASSERT_TRUE(open("https://example.test/"));
  EXPECT_EQ(receivedArgs(), (std::vector<std::string>{"1", "https://example.test/"}));
}

TEST(UriOpenerTest, MissingXdgOpenFailsWithTheCause) {
  testing::TempDir empty;
  testing::ScopedEnv env;
  // With one empty directory as the whole PATH, an installed xdg-open cannot be found either.
  env.set("PATH", empty.path().string());
  const Status status = OpenExternalURI("https://example.test/");
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().text(), "open system browser: start \"xdg-open\": No such file or directory");
  ASSERT_NE(status.error().cause(), nullptr);
  // Checked without polling: a failed start must have no child left by the time the call returns.
  EXPECT_TRUE(children().empty());
}

TEST(UriOpenerTest, NotExecutableFailsToo) {
  testing::TempDir dir;
  { std::ofstream(dir.path() / "xdg-open") << "#!/bin/sh\nexit 0\n"; }
  // The file is found but has no execute bit, so the start fails at a later point than a missing
  // file does.
  fs::permissions(dir.path() / "xdg-open", fs::perms::owner_read | fs::perms::owner_write);
  testing::ScopedEnv env;
  env.set("PATH", dir.path().string());
  const Status status = OpenExternalURI("https://example.test/");
  ASSERT_FALSE(status);
  EXPECT_TRUE(status.error().text().starts_with("open system browser: start \"xdg-open\": "))
      << status.error().text();
}

TEST(UriOpenerTest, AStandInOpenerCanBeInjected) {
  std::vector<std::string> seen;
  const UriOpener open = [&](std::string_view uri) -> Status {
    // The view is copied into a string, so the record does not depend on the caller's text staying
    // alive.
    seen.emplace_back(uri);
    return {};
  };
  ASSERT_TRUE(open("https://example.test/x"));
  EXPECT_EQ(seen, std::vector<std::string>{"https://example.test/x"});
}

TEST(ProcessTest, StartDetachedRejectsAnEmptyCommand) {
  // Both a command without any element and one whose program name is empty are refused.
  EXPECT_FALSE(startDetached({}));
  EXPECT_FALSE(startDetached({""}));
}

// A variable kept from started programs stays in this process's environment
// but not in theirs; every other one is handed on, a longer name that starts
// with the kept one among them.
TEST(ProcessTest, StartDetachedLeavesOutTheVariablesKeptFromStartedPrograms) {
  testing::TempDir dir;
  testing::ScopedEnv env;
  // The longer name begins with the kept one, so a filter that compared only the prefix would
  // wrongly drop it too.
  env.set("TAVONIX_TEST_KEPT", "own")
      .set("TAVONIX_TEST_KEPT_LONGER", "passed")
      .set("TAVONIX_TEST_PLAIN", "passed");
  keepFromStartedPrograms("TAVONIX_TEST_KEPT");

  const fs::path done = dir.path() / "env";
  const fs::path partial = dir.path() / "env.partial";
  // After "sh -c script" the next arguments become $0 and $1, so the paths need no quoting inside
  // the script. The move happens only if env succeeded, and makes the finished file appear in one
  // step.
  ASSERT_TRUE(
      startDetached({"/bin/sh", "-c", "env > \"$0\" && mv \"$0\" \"$1\"", partial.string(), done.string()}));
  ASSERT_TRUE(eventually([&] { return fs::exists(done); }));

  // The added newline lets the first variable match like the others. Searching for newline, name
  // and "=" finds whole names only, so KEPT_LONGER is not mistaken for KEPT.
  const std::string seen = "\n" + readFile(done);
  EXPECT_EQ(seen.find("\nTAVONIX_TEST_KEPT="), std::string::npos);
  EXPECT_NE(seen.find("\nTAVONIX_TEST_KEPT_LONGER=passed\n"), std::string::npos);
  EXPECT_NE(seen.find("\nTAVONIX_TEST_PLAIN=passed\n"), std::string::npos);
  EXPECT_STREQ(getenv("TAVONIX_TEST_KEPT"), "own");
}

}  // namespace
}  // namespace tavonix::platform
