#include "services/update_manifest.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/json/record.hpp"

namespace tavonix::services {
namespace {

using models::TavonixUpdateManifest;

constexpr char host[] = "updates.halvenkor.example";
const std::string digest(64, 'a');

TavonixUpdateManifest manifestFor(const std::string& platform) {
  const std::string file = platform == "windows" ? "TavonixSetup-0.9.5.exe" : "tavonix_0.9.5-1_amd64.deb";
  return TavonixUpdateManifest{
      .Product = "tavonix",
      .Version = "0.9.5",
      .PackageVersion = "0.9.5-1",
      .Platform = platform,
      .Architecture = "amd64",
      .Filename = file,
      .SHA256 = digest,
      .SizeBytes = 1024,
      .PublishedAt = "2026-12-12T10:00:00Z",
      .Notes = "Neu",
      .DownloadURL =
          std::string("https://") + host + "/updates_tavonix/stable/" + platform + "/amd64/" + file,
      .MinimumSupportedVersion = "0.9.0",
      .Mandatory = false,
  };
}

TEST(UpdateManifestTest, ValidatesEveryRuleInItsOrder) {
  using Change = std::function<void(TavonixUpdateManifest&)>;
  struct Case {
    std::string what;
    std::string platform;
    Change change;
    std::string error;  // empty: valid
  };
  const std::string base = std::string("https://") + host + "/updates_tavonix/stable/linux/amd64/";
  const std::vector<Case> cases = {
      {"the published manifest", "linux", [](auto&) {}, ""},
      {"the Windows manifest", "windows", [](auto&) {}, ""},
      {"product with a capital", "linux", [](auto& m) { m.Product = "Tavonix"; }, "UPDATE_PRODUCT_MISMATCH"},
      {"product mismatch wins over everything after it", "linux",
       [](auto& m) {
         m.Product = "";
         m.Version = "x";
       },
       "UPDATE_PRODUCT_MISMATCH"},
      {"another platform", "linux", [](auto& m) { m.Platform = "windows"; }, "UPDATE_TARGET_MISMATCH"},
      {"platform in capitals", "linux", [](auto& m) { m.Platform = "Linux"; }, "UPDATE_TARGET_MISMATCH"},
      {"another architecture", "linux", [](auto& m) { m.Architecture = "arm64"; }, "UPDATE_TARGET_MISMATCH"},
      {"version with a leading zero", "linux", [](auto& m) { m.Version = "01.0.0"; },
       "UPDATE_VERSION_INVALID"},
      {"version prefixed v", "linux", [](auto& m) { m.Version = "v0.9.5"; }, ""},
      {"blank package version", "linux", [](auto& m) { m.PackageVersion = " \t"; },
       "UPDATE_PACKAGE_VERSION_MISSING"},
      {"size zero", "linux", [](auto& m) { m.SizeBytes = 0; }, "UPDATE_SIZE_INVALID"},
      {"size negative", "linux", [](auto& m) { m.SizeBytes = -1; }, "UPDATE_SIZE_INVALID"},
      {"size one byte", "linux", [](auto& m) { m.SizeBytes = 1; }, ""},
      {"size 512 MiB", "linux", [](auto& m) { m.SizeBytes = 536870912; }, ""},
      {"size 512 MiB and a byte", "linux", [](auto& m) { m.SizeBytes = 536870913; }, "UPDATE_SIZE_INVALID"},
      {"digest in capitals", "linux", [](auto& m) { m.SHA256 = std::string(64, 'F'); }, ""},
      {"digest too short", "linux", [](auto& m) { m.SHA256 = std::string(63, 'a'); },
       "UPDATE_SHA256_INVALID"},
      {"digest too long", "linux", [](auto& m) { m.SHA256 = std::string(65, 'a'); }, "UPDATE_SHA256_INVALID"},
      {"digest not hexadecimal", "linux", [](auto& m) { m.SHA256 = std::string(63, 'a') + "g"; },
       "UPDATE_SHA256_INVALID"},
      {"file name blank", "linux", [](auto& m) { m.Filename = " "; }, "UPDATE_FILENAME_INVALID"},
      {"file name with a directory", "windows", [](auto& m) { m.Filename = "dir/setup.exe"; },
       "UPDATE_FILENAME_INVALID"},
      {"file name with a backslash", "windows", [](auto& m) { m.Filename = "dir\\setup.exe"; },
       "UPDATE_FILENAME_INVALID"},
      {"file name with a drive", "windows", [](auto& m) { m.Filename = "C:setup.exe"; },
       "UPDATE_FILENAME_INVALID"},
      {"Windows file name in capitals", "windows",
       [](auto& m) {
         m.Filename = "setup.EXE";
         m.DownloadURL = std::string("https://") + host + "/updates_tavonix/setup.EXE";
       },
       ""},
      {"Linux file name not a .deb", "linux",
       [&](auto& m) {
         m.Filename = "tavonix.rpm";
         m.DownloadURL = base + "tavonix.rpm";
       },
       "UPDATE_FILENAME_PLATFORM_MISMATCH"},
      {"Windows file name not an .exe", "windows",
       [](auto& m) {
         m.Filename = "setup.msi";
         m.DownloadURL = std::string("https://") + host + "/updates_tavonix/setup.msi";
       },
       "UPDATE_FILENAME_PLATFORM_MISMATCH"},
      {"download over http", "linux", [](auto& m) { m.DownloadURL.replace(0, 5, "http"); },
       "UPDATE_DOWNLOAD_URL_INVALID"},
      {"download with an explicit port", "linux",
       [&](auto& m) {
         m.DownloadURL = std::string("https://") + host + ":443/updates_tavonix/" + m.Filename;
       },
       "UPDATE_DOWNLOAD_URL_INVALID"},
      {"download with user information", "linux",
       [&](auto& m) {
         m.DownloadURL = std::string("https://lena@") + host + "/updates_tavonix/" + m.Filename;
       },
       "UPDATE_DOWNLOAD_URL_INVALID"},
      {"download with a query", "linux", [](auto& m) { m.DownloadURL += "?x=1"; },
       "UPDATE_DOWNLOAD_URL_INVALID"},
      {"download with an empty query", "linux", [](auto& m) { m.DownloadURL += "?"; },
       "UPDATE_DOWNLOAD_URL_INVALID"},
      {"download with a fragment", "linux", [](auto& m) { m.DownloadURL += "#top"; },
       "UPDATE_DOWNLOAD_URL_INVALID"},
      {"download with an empty fragment", "linux", [](auto& m) { m.DownloadURL += "#"; },
       "UPDATE_DOWNLOAD_URL_INVALID"},
      {"download from another host", "linux",
       [](auto& m) { m.DownloadURL = "https://cdn.example/updates_tavonix/" + m.Filename; },
       "UPDATE_DOWNLOAD_URL_INVALID"},
      {"download URL that does not parse", "linux", [](auto& m) { m.DownloadURL = "not a url"; },
       "UPDATE_DOWNLOAD_URL_INVALID"},
      {"download host and scheme in capitals", "linux",
       [](auto& m) { m.DownloadURL = "HTTPS://UPDATES.Halvenkor.Example/updates_tavonix/" + m.Filename; },
       ""},
      {"download outside the update folder", "linux",
       [](auto& m) { m.DownloadURL = std::string("https://") + host + "/downloads/" + m.Filename; },
       "UPDATE_DOWNLOAD_PATH_INVALID"},
      {"download climbing out of the update folder", "linux",
       [](auto& m) { m.DownloadURL = std::string("https://") + host + "/updates_tavonix/../" + m.Filename; },
       "UPDATE_DOWNLOAD_PATH_INVALID"},
      {"download of another file", "linux", [&](auto& m) { m.DownloadURL = base + "other_amd64.deb"; },
       "UPDATE_DOWNLOAD_PATH_INVALID"},
      {"download named with escapes", "linux",
       [&](auto& m) {
         m.Filename = "tavonix 0.9.5.deb";
         m.DownloadURL = base + "tavonix%200.9.5.deb";
       },
       ""},
      {"published without a time", "linux", [](auto& m) { m.PublishedAt = ""; }, ""},
      {"published with an offset and a fraction", "linux",
       [](auto& m) { m.PublishedAt = "2026-12-12T10:00:00.123+01:00"; }, ""},
      {"published as a date", "linux", [](auto& m) { m.PublishedAt = "2026-12-12"; },
       "UPDATE_PUBLISHED_AT_INVALID"},
      {"published without a zone", "linux", [](auto& m) { m.PublishedAt = "2026-12-12T10:00:00"; },
       "UPDATE_PUBLISHED_AT_INVALID"},
      {"minimum absent", "linux", [](auto& m) { m.MinimumSupportedVersion.reset(); }, ""},
      {"minimum blank", "linux", [](auto& m) { m.MinimumSupportedVersion = " "; }, ""},
      {"minimum not a version", "linux", [](auto& m) { m.MinimumSupportedVersion = "0.9"; },
       "UPDATE_MINIMUM_VERSION_INVALID"},
  };
  for (const Case& c : cases) {
    TavonixUpdateManifest manifest = manifestFor(c.platform);
    c.change(manifest);
    const Status valid = validateUpdateManifest(c.platform, "amd64", manifest, host);
    EXPECT_EQ(valid ? "" : valid.error().text(), c.error) << c.what;
  }
}

TEST(UpdateManifestTest, DecodesOneValueFollowedByNothingButWhiteSpace) {
  const std::string manifest = json::encode(manifestFor("linux"));

  auto decoded = decodeUpdateManifest(manifest + "\n\n  \r\n");
  ASSERT_TRUE(decoded) << decoded.error().text();
  EXPECT_EQ(decoded->Filename, "tavonix_0.9.5-1_amd64.deb");
  EXPECT_EQ(decoded->MinimumSupportedVersion, "0.9.0");
  EXPECT_FALSE(decoded->Mandatory);

  EXPECT_EQ(decodeUpdateManifest(manifest + manifest).error().text(), "UPDATE_MANIFEST_TRAILING_DATA");
  EXPECT_EQ(decodeUpdateManifest(manifest + " x").error().text(), "UPDATE_MANIFEST_TRAILING_DATA");
  for (const std::string& body : {std::string("{"), std::string("[]"), std::string(R"({"size_bytes":"12"})"),
                                  std::string(R"({"size_bytes":9223372036854775808})"), std::string()}) {
    const auto failed = decodeUpdateManifest(body);
    ASSERT_FALSE(failed) << body;
    EXPECT_TRUE(failed.error().text().starts_with("UPDATE_MANIFEST_INVALID_JSON: ")) << failed.error().text();
  }
}

TEST(UpdateManifestTest, KeysMatchIgnoringCaseAndUnknownOnesAreIgnored) {
  const auto decoded =
      decodeUpdateManifest(R"({"PRODUCT":"tavonix","Size_Bytes":5,"Mandatory":true,"extra":{"a":[1]}})");
  ASSERT_TRUE(decoded) << decoded.error().text();
  EXPECT_EQ(decoded->Product, "tavonix");
  EXPECT_EQ(decoded->SizeBytes, 5);
  EXPECT_TRUE(decoded->Mandatory);
  EXPECT_FALSE(decoded->MinimumSupportedVersion);
}

TEST(UpdateManifestTest, LeavesOutAnAbsentMinimumAndAFalseMandatoryWhenEncoded) {
  TavonixUpdateManifest manifest = manifestFor("linux");
  manifest.MinimumSupportedVersion.reset();
  const std::string quiet = json::encode(manifest);
  EXPECT_EQ(quiet.find("minimum_supported_version"), std::string::npos) << quiet;
  EXPECT_EQ(quiet.find("mandatory"), std::string::npos) << quiet;
  manifest.Mandatory = true;
  manifest.MinimumSupportedVersion = "0.9.0";
  const std::string loud = json::encode(manifest);
  EXPECT_NE(loud.find(R"("minimum_supported_version":"0.9.0")"), std::string::npos) << loud;
  EXPECT_NE(loud.find(R"("mandatory":true)"), std::string::npos) << loud;
}

}  // namespace
}  // namespace tavonix::services
