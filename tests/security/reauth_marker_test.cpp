/*
 * Drives the marker store on temporary folders and inspects what it leaves on disk. The state is
 * the existence of one file: Mark creates missing folders, writes a sibling ending in .tmp and
 * renames it into place, Clear removes the file, and Pending reports whether it is there. The
 * failure tests block one of these steps with a file or folder in the wrong place, which works for
 * root too, and check that the error names the step that failed.
 */
#include "security/reauth_marker.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tavonix::security {
namespace {

namespace fs = std::filesystem;

// Keeps the permission bits along with setuid, setgid and sticky. A failed stat gives 0, which
// matches none of the modes expected below.
unsigned modeOf(const fs::path& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(ReauthMarkerTest, PathFollowsTheConfigDirRules) {
  struct Row {
    const char* xdg;
    const char* home;
    const char* want;
  };
  const Row rows[] = {
      {"/cfg", "/home/u", "/cfg/Tavonix/auth/force-reauth"},
      {"", "/home/u", "/home/u/.config/Tavonix/auth/force-reauth"},
      {nullptr, "/home/u", "/home/u/.config/Tavonix/auth/force-reauth"},
      {nullptr, nullptr, "./Tavonix/auth/force-reauth"},
  };
  for (const Row& row : rows) {
    testing::ScopedEnv env;
    // A null pointer becomes an unset variable; building a std::string from it would be undefined
    // behaviour.
    env.set("XDG_CONFIG_HOME", row.xdg ? std::optional<std::string>(row.xdg) : std::nullopt)
        .set("HOME", row.home ? std::optional<std::string>(row.home) : std::nullopt);
    EXPECT_EQ(NewReauthMarkerStore("Tavonix").path(), fs::path(row.want));
  }
}

TEST(ReauthMarkerTest, NewStoreTouchesNoFile) {
  testing::TempDir dir;
  testing::ScopedEnv env;
  env.set("XDG_CONFIG_HOME", dir.path().string());
  const FileReauthMarkerStore store = NewReauthMarkerStore("Tavonix");
  EXPECT_EQ(store.path(), dir.path() / "Tavonix" / "auth" / "force-reauth");
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(ReauthMarkerTest, PendingMarkClearSequence) {
  testing::TempDir dir;
  FileReauthMarkerStore store(dir.path() / "Tavonix" / "auth" / "force-reauth");

  struct Step {
    const char* op;
    bool pendingAfter;
  };
  // The steps share one store and run in order, so each starts from the state the one before left.
  // Repeated "mark" and "clear" entries show that both calls succeed when there is nothing to
  // change.
  const Step steps[] = {
      {"pending", false}, {"clear", false}, {"clear", false},  // Clear without a marker, twice
      {"mark", true},     {"mark", true},   {"clear", false}, {"clear", false}, {"mark", true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.op);
    const std::string op = step.op;
    if (op == "mark") {
      ASSERT_TRUE(store.Mark());
    } else if (op == "clear") {
      ASSERT_TRUE(store.Clear());
    }
    const Result<bool> pending = store.Pending();
    // Two layers are checked: first that the query itself worked, then the answer it gave.
    ASSERT_TRUE(pending) << pending.error().text();
    EXPECT_EQ(*pending, step.pendingAfter);
  }
}

TEST(ReauthMarkerTest, MarkCreatesTheFoldersOwnerOnlyAndTheFile0600) {
  testing::TempDir dir;
  const fs::path marker = dir.path() / "Tavonix" / "auth" / "force-reauth";
  // Taken before Mark, so the later comparison shows whether Mark changed a folder it did not
  // create.
  const unsigned baseMode = modeOf(dir.path());
  FileReauthMarkerStore store(marker);

  const mode_t old = umask(0);  // show that the modes do not come from the umask
  const Status marked = store.Mark();
  // The umask belongs to the whole process, so it is restored before the first ASSERT, which would
  // leave the test early on failure.
  umask(old);
  ASSERT_TRUE(marked) << marked.error().text();

  EXPECT_EQ(modeOf(dir.path() / "Tavonix"), 0700u);
  EXPECT_EQ(modeOf(dir.path() / "Tavonix" / "auth"), 0700u);
  EXPECT_EQ(modeOf(marker), 0600u);
  EXPECT_EQ(modeOf(dir.path()), baseMode);  // existing folders are left as they are
  EXPECT_EQ(readFile(marker), "1\n");
  // A remaining temporary file would mean that the content was copied rather than renamed, or that
  // cleaning up was missed.
  EXPECT_FALSE(fs::exists(fs::path(marker.string() + ".tmp")));
}

TEST(ReauthMarkerTest, MarkOverwritesALeftoverTemporaryFile) {
  testing::TempDir dir;
  const fs::path marker = dir.path() / "auth" / "force-reauth";
  fs::create_directories(marker.parent_path());
  const fs::path tmp = marker.string() + ".tmp";
  // The old content is longer than "1\n", so a write that did not truncate would leave a visible
  // tail.
  std::ofstream(tmp) << "leftover content that is longer";
  // The wide mode shows whether Mark tightens a file that already exists; a mode given only at
  // creation would leave 0777 in place.
  fs::permissions(tmp, fs::perms::all);

  FileReauthMarkerStore store(marker);
  ASSERT_TRUE(store.Mark());
  EXPECT_EQ(readFile(marker), "1\n");
  EXPECT_EQ(modeOf(marker), 0600u);
  EXPECT_FALSE(fs::exists(tmp));
}

TEST(ReauthMarkerTest, AFailedWriteLeavesNoMarker) {
  testing::TempDir dir;
  const fs::path marker = dir.path() / "Tavonix" / "auth" / "force-reauth";
  const fs::path tmp = marker.string() + ".tmp";
  fs::create_directories(tmp);  // the temporary file cannot be opened
  FileReauthMarkerStore store(marker);

  const Status status = store.Mark();
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().text(), "open " + tmp.string() + ": Is a directory");
  // The failed Mark must not be mistaken for a set marker, so Pending has to succeed and answer
  // false.
  ASSERT_TRUE(store.Pending());
  EXPECT_FALSE(*store.Pending());
}

TEST(ReauthMarkerTest, RenameOntoAFolderFailsWithTheSystemsError) {
  testing::TempDir dir;
  const fs::path marker = dir.path() / "force-reauth";
  // A file cannot be renamed onto a folder, so writing the temporary file works and only the last
  // step fails.
  fs::create_directories(marker / "occupied");
  FileReauthMarkerStore store(marker);
  const Status status = store.Mark();
  ASSERT_FALSE(status);
  EXPECT_TRUE(status.error().text().starts_with("rename ")) << status.error().text();
}

TEST(ReauthMarkerTest, OtherFailuresAreReturned) {
  // A file where a folder should be: stat, mkdir and remove fail with
  // "Not a directory" (which, unlike "does not exist", is a failure), also
  // for root.
  testing::TempDir dir;
  std::ofstream(dir.path() / "Tavonix") << "not a folder";
  FileReauthMarkerStore store(dir.path() / "Tavonix" / "auth" / "force-reauth");

  const Result<bool> pending = store.Pending();
  ASSERT_FALSE(pending);
  EXPECT_EQ(pending.error().text(),
            "stat " + (dir.path() / "Tavonix" / "auth" / "force-reauth").string() + ": Not a directory");

  const Status marked = store.Mark();
  ASSERT_FALSE(marked);
  // The error names the Tavonix level, where the file is in the way, and not the deeper auth
  // folder.
  EXPECT_EQ(marked.error().text(), "mkdir " + (dir.path() / "Tavonix").string() + ": Not a directory");

  const Status cleared = store.Clear();
  ASSERT_FALSE(cleared);
  EXPECT_TRUE(cleared.error().text().starts_with("remove ")) << cleared.error().text();
}

TEST(ReauthMarkerTest, WorksThroughTheInterface) {
  testing::TempDir dir;
  // The marker lies directly in the temporary folder, so this case needs no folder to be created.
  FileReauthMarkerStore file(dir.path() / "m");
  ReauthMarkerStore& store = file;
  ASSERT_TRUE(store.Mark());
  EXPECT_TRUE(*store.Pending());
  ASSERT_TRUE(store.Clear());
  EXPECT_FALSE(*store.Pending());
}

}  // namespace
}  // namespace tavonix::security
