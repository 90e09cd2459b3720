// DownloadLatest and InstallPrepared: the streamed and verified download, its
// progress, every refusal leaving nothing behind, cancelling, leftovers and
// the installer start.

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "services/update_fixture.hpp"
#include "support/eventually.hpp"
#include "support/scoped_env.hpp"

namespace tavonix::services {
namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

mode_t modeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

void writeScript(const std::filesystem::path& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

TEST_F(UpdateServiceTest, DownloadsVerifiesAndKeepsTheInstaller) {
  package_ = testing::debianPackage(300 * 1024);
  publish();
  auto service = makeService();

  const auto prepared = service->DownloadLatest(Context::background());
  ASSERT_TRUE(prepared) << prepared.error().text();
  EXPECT_EQ(json::encode(*prepared), json::encode(models::TavonixPreparedUpdate{
                                         .Version = "0.9.5",
                                         .Filename = packageName,
                                         .SHA256 = sha256Hex(package_),
                                         .SizeBytes = static_cast<std::int64_t>(package_.size()),
                                         .Platform = "linux",
                                         .Architecture = "amd64",
                                     }));

  const auto dirs = downloadDirs();
  ASSERT_EQ(dirs.size(), 1u);
  EXPECT_EQ(modeOf(dirs[0]), 0700);
  EXPECT_EQ(modeOf(dirs[0] / packageName), 0600);
  EXPECT_EQ(readFile(dirs[0] / packageName), package_);

  const auto requests = updates_.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].path, packagePath());
  EXPECT_EQ(requests[1].header("Accept"), "application/octet-stream");
  EXPECT_EQ(requests[1].header("User-Agent"), std::string("Tavonix/") + currentVersion);

  // Started at nothing, complete at the end, then the check.
  const auto events = progress();
  ASSERT_GE(events.size(), 3u);
  const std::int64_t total = static_cast<std::int64_t>(package_.size());
  EXPECT_EQ(json::encode(events.front()),
            R"({"phase":"download","received_bytes":0,"total_bytes":)" + std::to_string(total) + "}");
  EXPECT_EQ(events[events.size() - 2].Phase, "download");
  EXPECT_EQ(events[events.size() - 2].ReceivedBytes, total);
  EXPECT_EQ(events.back().Phase, "verify");
  for (std::size_t i = 1; i < events.size(); ++i) {
    EXPECT_GE(events[i].ReceivedBytes, events[i - 1].ReceivedBytes);
    EXPECT_EQ(events[i].TotalBytes, total);
  }

  // The next download replaces it.
  const auto again = service->DownloadLatest(Context::background());
  ASSERT_TRUE(again) << again.error().text();
  const auto replaced = downloadDirs();
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_NE(replaced[0], dirs[0]);
}

TEST_F(UpdateServiceTest, AnUpperCaseDigestMatches) {
  auto m = manifest();
  std::ranges::transform(m.SHA256, m.SHA256.begin(), [](unsigned char c) { return std::toupper(c); });
  ASSERT_NE(m.SHA256, sha256Hex(package_));
  serveManifest(m);
  servePackage(package_);
  const auto prepared = makeService()->DownloadLatest(Context::background());
  ASSERT_TRUE(prepared) << prepared.error().text();
  EXPECT_EQ(prepared->SHA256, m.SHA256);
}

TEST_F(UpdateServiceTest, RefusesEveryBadDownloadAndLeavesNothingBehind) {
  using Serve = std::function<void()>;
  struct Case {
    std::string what;
    Serve serve;
    std::string error;  // the start of the error's text
  };
  const std::string path = packagePath();
  const std::vector<Case> cases = {
      {"a wrong digest",
       [&] {
         auto m = manifest();
         m.SHA256 = sha256Hex("something else");
         serveManifest(m);
         servePackage(package_);
       },
       "UPDATE_SHA256_MISMATCH"},
      {"a body one byte longer without a declared length",
       [&] {
         serveManifest(manifest());
         on(path, [this](const testing::RecordedRequest&, httplib::Response& response) {
           response.set_chunked_content_provider("application/octet-stream",
                                                 [this](std::size_t, httplib::DataSink& sink) {
                                                   sink.write(package_.data(), package_.size());
                                                   sink.write("x", 1);
                                                   sink.done();
                                                   return true;
                                                 });
         });
       },
       "UPDATE_SIZE_MISMATCH"},
      {"a body one byte shorter without a declared length",
       [&] {
         serveManifest(manifest());
         on(path, [this](const testing::RecordedRequest&, httplib::Response& response) {
           response.set_chunked_content_provider("application/octet-stream",
                                                 [this](std::size_t, httplib::DataSink& sink) {
                                                   sink.write(package_.data(), package_.size() - 1);
                                                   sink.done();
                                                   return true;
                                                 });
         });
       },
       "UPDATE_SIZE_MISMATCH"},
      {"a declared length other than the manifest's",
       [&] {
         serveManifest(manifest());
         servePackage(package_.substr(0, package_.size() - 2));
       },
       "UPDATE_CONTENT_LENGTH_MISMATCH"},
      {"an error status", [&] { serveManifest(manifest()); }, "UPDATE_DOWNLOAD_HTTP_404"},
      {"a package of the wrong kind",
       [&] {
         auto m = manifest();
         const std::string exe = "MZ" + std::string(100, '\0');
         m.SHA256 = sha256Hex(exe);
         m.SizeBytes = static_cast<std::int64_t>(exe.size());
         serveManifest(m);
         servePackage(exe);
       },
       "UPDATE_DEB_INVALID"},
      {"an empty package",
       [&] {
         auto m = manifest();
         m.SHA256 = sha256Hex("");
         m.SizeBytes = 1;
         serveManifest(m);
         on(path, [](const testing::RecordedRequest&, httplib::Response& response) {
           response.set_chunked_content_provider("application/octet-stream",
                                                 [](std::size_t, httplib::DataSink& sink) {
                                                   sink.done();
                                                   return true;
                                                 });
         });
       },
       "UPDATE_SIZE_MISMATCH"},
      {"a redirect to another host",
       [&] {
         publish();
         redirect(path, "https://localhost:" + port() + "/elsewhere/" + packageName);
       },
       "UPDATE_DOWNLOAD_FAILED: GET https://localhost:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearRoutes();
    c.serve();
    auto service = makeService();
    const auto prepared = service->DownloadLatest(Context::background());
    ASSERT_FALSE(prepared);
    EXPECT_TRUE(prepared.error().text().starts_with(c.error)) << prepared.error().text();
    EXPECT_TRUE(downloadDirs().empty());
    EXPECT_EQ(service->InstallPrepared().error().text(), "UPDATE_NOT_PREPARED");
  }
}

TEST_F(UpdateServiceTest, AFailedDownloadForgetsThePreviousOneAndANotNewerOneKeepsIt) {
  publish();
  auto service = makeService();
  ASSERT_TRUE(service->DownloadLatest(Context::background()));
  ASSERT_EQ(downloadDirs().size(), 1u);

  auto equal = manifest();
  equal.Version = currentVersion;
  serveManifest(equal);
  EXPECT_EQ(service->DownloadLatest(Context::background()).error().text(), "UPDATE_NOT_NEWER");
  EXPECT_EQ(downloadDirs().size(), 1u);
  EXPECT_NE(service->InstallPrepared().error().text(), "UPDATE_NOT_PREPARED");

  auto wrong = manifest();
  wrong.SHA256 = std::string(64, '0');
  serveManifest(wrong);
  EXPECT_EQ(service->DownloadLatest(Context::background()).error().text(), "UPDATE_SHA256_MISMATCH");
  EXPECT_TRUE(downloadDirs().empty());
  EXPECT_EQ(service->InstallPrepared().error().text(), "UPDATE_NOT_PREPARED");
}

TEST_F(UpdateServiceTest, CancellingInTheMiddleStopsAndRemovesThePartialFile) {
  package_ = testing::debianPackage(64 * 1024);
  serveManifest(manifest());
  serveHalfThenStall(packagePath());
  auto service = makeService();
  auto [ctx, cancel] = Context::background().withCancel();

  std::optional<Result<models::TavonixPreparedUpdate>> result;
  std::thread download([&, ctx = ctx] { result = service->DownloadLatest(ctx); });
  // Cancelled once half of the body is on disk.
  const bool halfway = testing::eventually([&] {
    const auto dirs = downloadDirs();
    std::error_code error;
    return dirs.size() == 1 &&
           std::filesystem::file_size(dirs[0] / packageName, error) == package_.size() / 2 && !error;
  });
  cancel();
  download.join();

  ASSERT_TRUE(halfway);
  ASSERT_TRUE(result && !*result);
  const std::string error = result->error().text();
  EXPECT_TRUE(error.starts_with("UPDATE_DOWNLOAD_WRITE_FAILED: GET " + updates_.url() + packagePath()))
      << error;
  EXPECT_TRUE(error.ends_with("context canceled")) << error;
  EXPECT_TRUE(downloadDirs().empty());
  EXPECT_EQ(service->InstallPrepared().error().text(), "UPDATE_NOT_PREPARED");
}

TEST_F(UpdateServiceTest, RemovesOnlyOurOwnLeftoversThatNothingUses) {
  const std::filesystem::path root = temp_.path();
  std::filesystem::create_directory(root / "tavonix-update-old");
  std::ofstream(root / "tavonix-update-old" / packageName) << "stale";
  std::ofstream(root / "tavonix-update-file") << "not a folder";
  testing::TempDir elsewhere;
  std::ofstream(elsewhere.path() / "keep") << "keep";
  std::filesystem::create_directory_symlink(elsewhere.path(), root / "tavonix-update-link");
  std::filesystem::create_directory(root / "other-folder");

  // A download of this process that is still writing holds its folder.
  package_ = testing::debianPackage(64 * 1024);
  const std::string stalled = "/updates_tavonix/stalled/" + std::string(packageName);
  auto slow = manifest();
  slow.DownloadURL = updates_.url() + stalled;
  serveManifest(slow);
  serveHalfThenStall(stalled);
  auto service = makeService();
  auto [ctx, cancel] = Context::background().withCancel();
  std::optional<Result<models::TavonixPreparedUpdate>> first;
  std::thread download([&, ctx = ctx] { first = service->DownloadLatest(ctx); });
  const auto halfWritten = [&](const std::filesystem::path& dir) {
    std::error_code error;
    return std::filesystem::file_size(dir / packageName, error) == package_.size() / 2 && !error;
  };
  ASSERT_TRUE(testing::eventually([&] {
    const auto dirs = downloadDirs();
    return dirs.size() == 1 && halfWritten(dirs[0]);
  }));
  const std::filesystem::path writing = downloadDirs()[0];

  publish();
  const auto second = service->DownloadLatest(Context::background());
  ASSERT_TRUE(second) << second.error().text();
  EXPECT_TRUE(halfWritten(writing));
  cancel();
  download.join();
  ASSERT_TRUE(first && !*first);

  EXPECT_FALSE(std::filesystem::exists(root / "tavonix-update-old"));
  EXPECT_TRUE(std::filesystem::is_regular_file(root / "tavonix-update-file"));
  EXPECT_TRUE(std::filesystem::is_symlink(root / "tavonix-update-link"));
  EXPECT_EQ(readFile(elsewhere.path() / "keep"), "keep");
  EXPECT_TRUE(std::filesystem::is_directory(root / "other-folder"));
  const auto left = downloadDirs();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_NE(left[0], writing);
  EXPECT_EQ(readFile(left[0] / packageName), package_);
}

class UpdateInstallTest : public UpdateServiceTest {
 protected:
  UpdateInstallTest() {
    std::filesystem::create_directory(bin_.path() / "bin");
    env_.set("PATH", (bin_.path() / "bin").string());
  }

  std::filesystem::path bin(const std::string& name) const { return bin_.path() / "bin" / name; }
  std::filesystem::path record() const { return bin_.path() / "pkexec-args"; }

  testing::TempDir bin_;
  testing::ScopedEnv env_;
};

TEST_F(UpdateInstallTest, HandsTheVerifiedPackageToAptThroughPkexec) {
  // Written whole, then renamed, so the test never reads half a record.
  const std::string out = record().string();
  writeScript(bin("pkexec"),
              "printf '%s\\n' \"$@\" > " + out + ".tmp && /bin/mv " + out + ".tmp " + out + "\n");
  writeScript(bin("apt-get"), "exit 0\n");
  publish();
  auto service = makeService();
  EXPECT_EQ(service->InstallPrepared().error().text(), "UPDATE_NOT_PREPARED");
  ASSERT_TRUE(service->DownloadLatest(Context::background()));
  const auto dirs = downloadDirs();
  ASSERT_EQ(dirs.size(), 1u);

  const Status started = service->InstallPrepared();
  ASSERT_TRUE(started) << started.error().text();
  ASSERT_TRUE(testing::eventually([&] { return std::filesystem::exists(record()); }));
  EXPECT_EQ(readFile(record()), "apt-get\ninstall\n-y\n" + (dirs[0] / packageName).string() + "\n");
  // The prepared update stays; the installer can be started again.
  EXPECT_EQ(downloadDirs(), dirs);
  std::filesystem::remove(record());
  ASSERT_TRUE(service->InstallPrepared());
  EXPECT_TRUE(testing::eventually([&] { return std::filesystem::exists(record()); }));
}

TEST_F(UpdateInstallTest, NamesTheMissingProgram) {
  publish();
  auto service = makeService();
  ASSERT_TRUE(service->DownloadLatest(Context::background()));
  EXPECT_EQ(service->InstallPrepared().error().text(), "UPDATE_PKEXEC_MISSING");
  // Found only when it may be run.
  std::ofstream(bin("pkexec")) << "#!/bin/sh\n";
  EXPECT_EQ(service->InstallPrepared().error().text(), "UPDATE_PKEXEC_MISSING");
  writeScript(bin("pkexec"), "exit 0\n");
  EXPECT_EQ(service->InstallPrepared().error().text(), "UPDATE_APT_GET_MISSING");
}

TEST_F(UpdateInstallTest, StartsAWindowsInstallerItselfAndReportsAFailedStart) {
  auto m = manifest();
  const std::string exe = "MZ" + std::string(100, '\0');
  m.Platform = "windows";
  m.Filename = "TavonixSetup-0.9.5.exe";
  m.SHA256 = sha256Hex(exe);
  m.SizeBytes = static_cast<std::int64_t>(exe.size());
  m.DownloadURL = updates_.url() + "/updates_tavonix/stable/windows/amd64/" + m.Filename;
  serveManifest(m);
  on("/updates_tavonix/stable/windows/amd64/" + m.Filename,
     [exe](const testing::RecordedRequest&, httplib::Response& response) {
       response.set_content(exe, "application/vnd.microsoft.portable-executable");
     });
  auto service = makeService("windows");
  const auto prepared = service->DownloadLatest(Context::background());
  ASSERT_TRUE(prepared) << prepared.error().text();
  // On Linux the file is no program (and not executable): the start fails.
  const Status started = service->InstallPrepared();
  ASSERT_FALSE(started);
  EXPECT_TRUE(started.error().text().starts_with("UPDATE_INSTALLER_START_FAILED: start \""))
      << started.error().text();
  EXPECT_NE(started.error().text().find(m.Filename), std::string::npos);
}

}  // namespace
}  // namespace tavonix::services
