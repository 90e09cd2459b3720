#include "services/update_package.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/debian_package.hpp"
#include "support/temp_dir.hpp"

namespace tavonix::services {
namespace {

using testing::arArchive;
using testing::debianPackage;

class UpdatePackageTest : public ::testing::Test {
 protected:
  std::filesystem::path file(const std::string& name, const std::string& bytes) {
    const auto path = dir_.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  testing::TempDir dir_;
};

models::TavonixUpdateManifest forPlatform(std::string platform) {
  models::TavonixUpdateManifest manifest;
  manifest.Platform = std::move(platform);
  return manifest;
}

TEST_F(UpdatePackageTest, ADebianPackageIsAnArArchiveOpeningWithDebianBinary) {
  struct Case {
    std::string what;
    std::string bytes;
    bool valid;
  };
  const std::string deb = debianPackage();
  const std::vector<Case> cases = {
      {"a package as dpkg-deb writes it", deb, true},
      {"member names ending in a slash (GNU ar)", arArchive({{"debian-binary/", "2.0\n"}, {"data.tar", "x"}}),
       true},
      {"a later format version", arArchive({{"debian-binary", "2.1\n"}}), true},
      {"an empty file", "", false},
      {"a Windows executable", "MZ\x90" + std::string(200, '\0'), false},
      {"only the magic", "!<arch>\n", false},
      {"another first member", arArchive({{"control.tar.xz", "2.0\n"}, {"debian-binary", "2.0\n"}}), false},
      {"format version 1", arArchive({{"debian-binary", "1.0\n"}}), false},
      {"a member too short for a version", arArchive({{"debian-binary", "2"}}), false},
      {"a broken member header", deb.substr(0, 66) + "!!" + deb.substr(68), false},
      {"a cut-off header", deb.substr(0, 40), false},
      {"a tar file", std::string("./debian-binary") + std::string(500, '\0'), false},
  };
  for (const Case& c : cases) {
    const auto path = file("package.deb", c.bytes);
    const Status checked = verifyDebianPackage(path);
    EXPECT_EQ(checked.has_value(), c.valid) << c.what;
    if (!checked) {
      EXPECT_EQ(checked.error().text(), "UPDATE_DEB_INVALID") << c.what;
    }
    EXPECT_EQ(verifyPlatformPackage(path, forPlatform("linux"), "linux").has_value(), c.valid) << c.what;
  }
}

TEST_F(UpdatePackageTest, AWindowsInstallerStartsWithMZ) {
  EXPECT_TRUE(verifyPEFile(file("setup.exe", "MZ\x90\x00rest")));
  EXPECT_TRUE(verifyPlatformPackage(file("setup.exe", "MZ"), forPlatform("windows")));
  for (const std::string& bytes : {std::string(), std::string("M"), std::string("ZM..."), debianPackage()}) {
    const Status checked = verifyPEFile(file("setup.exe", bytes));
    ASSERT_FALSE(checked) << bytes;
    EXPECT_EQ(checked.error().text(), "UPDATE_WINDOWS_BINARY_INVALID");
  }
}

TEST_F(UpdatePackageTest, EachPlatformHasItsOwnCheck) {
  const auto deb = file("tavonix.deb", debianPackage());
  const auto exe = file("setup.exe", "MZ");
  EXPECT_EQ(verifyPlatformPackage(exe, forPlatform("windows")).has_value(), true);
  EXPECT_EQ(verifyPlatformPackage(deb, forPlatform("windows")).error().text(),
            "UPDATE_WINDOWS_BINARY_INVALID");
  EXPECT_EQ(verifyPlatformPackage(exe, forPlatform("linux"), "linux").error().text(), "UPDATE_DEB_INVALID");
  EXPECT_EQ(verifyPlatformPackage(deb, forPlatform("linux"), "windows").error().text(),
            "UPDATE_DEB_VALIDATION_REQUIRES_LINUX");
  EXPECT_EQ(verifyPlatformPackage(deb, forPlatform("macos")).error().text(),
            "UPDATE_MACOS_INSTALL_NOT_IMPLEMENTED");
  EXPECT_EQ(verifyPlatformPackage(deb, forPlatform("freebsd")).error().text(), "UPDATE_PLATFORM_UNSUPPORTED");
}

TEST_F(UpdatePackageTest, AMissingFileFailsWithTheReason) {
  const auto missing = dir_.path() / "missing.deb";
  for (const Status& checked : {verifyDebianPackage(missing), verifyPEFile(missing)}) {
    ASSERT_FALSE(checked);
    EXPECT_NE(checked.error().text().find("No such file or directory"), std::string::npos)
        << checked.error().text();
  }
}

}  // namespace
}  // namespace tavonix::services
