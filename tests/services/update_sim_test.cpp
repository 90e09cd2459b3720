// The update service against the real platform simulator: its update host
// over TLS with the CA it writes, its download gate, and the misbehaviour its
// control API asks for.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/update_service.hpp"
#include "support/eventually.hpp"
#include "support/platform_sim.hpp"
#include "support/recording_events.hpp"
#include "support/temp_dir.hpp"

namespace tavonix::services {
namespace {

class UpdateAgainstTheSimulator : public ::testing::Test {
 protected:
  UpdateAgainstTheSimulator()
      : service_(UpdateDependencies{
            .customer = api::CustomerClient(sim_.apiURL()),
            .platform = "linux",
            .architecture = "amd64",
            .updateHost = sim_.updatesHost(),
            .caFile = sim_.caFile(),
            .currentVersion = "0.9.4-beta.2",
            .tempRoot = temp_.path(),
            .events = &events_,
        }) {}

  void updates(const std::string& body) { sim_.control("POST", "/control/updates", body); }

  bool nothingLeft() const { return std::filesystem::is_empty(temp_.path()); }

  testing::PlatformSim sim_;
  testing::TempDir temp_;
  testing::RecordingEvents events_;
  UpdateService service_;
};

TEST_F(UpdateAgainstTheSimulator, FindsDownloadsAndPreparesTheNewerPackage) {
  const auto check = service_.Latest(Context::background());
  ASSERT_TRUE(check) << check.error().text();
  EXPECT_TRUE(check->UpdateAvailable);
  EXPECT_TRUE(check->DownloadGateKnown);
  ASSERT_TRUE(check->Manifest);
  EXPECT_EQ(check->Manifest->Platform, "linux");

  const auto prepared = service_.DownloadLatest(Context::background());
  ASSERT_TRUE(prepared) << prepared.error().text();
  EXPECT_EQ(prepared->Version, check->Manifest->Version);
  EXPECT_EQ(prepared->SHA256, check->Manifest->SHA256);
  EXPECT_EQ(events_.named("tavonix:update:progress").back(),
            R"({"phase":"verify","received_bytes":)" + std::to_string(prepared->SizeBytes) +
                R"(,"total_bytes":)" + std::to_string(prepared->SizeBytes) + "}");
}

TEST_F(UpdateAgainstTheSimulator, UsesEveryManifestLocationAndFollowsRedirectsOnTheHost) {
  for (const std::string location : {"platform", "root"}) {
    updates(R"({"locations":[")" + location + R"("]})");
    const auto check = service_.Latest(Context::background());
    ASSERT_TRUE(check) << location << ": " << check.error().text();
    EXPECT_TRUE(check->UpdateAvailable) << location;
  }
  updates(R"({"locations":["stable"],"manifest_redirect":"same_host","package_redirect":"same_host",)"
          R"("redirect_hops":4})");
  const auto prepared = service_.DownloadLatest(Context::background());
  EXPECT_TRUE(prepared) << prepared.error().text();

  updates(R"({"redirect_hops":5})");
  const auto tooMany = service_.Latest(Context::background());
  ASSERT_FALSE(tooMany);
  EXPECT_TRUE(tooMany.error().text().starts_with("UPDATE_MANIFEST_REQUEST_FAILED: "));
  EXPECT_TRUE(tooMany.error().text().ends_with("UPDATE_TOO_MANY_REDIRECTS")) << tooMany.error().text();
}

TEST_F(UpdateAgainstTheSimulator, RefusesEveryTamperedDownloadAndLeavesNothing) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"wrong_sha256":true})", "UPDATE_SHA256_MISMATCH"},
      {R"({"package_redirect":"foreign_host"})", "UPDATE_DOWNLOAD_FAILED: "},
      {R"({"package_body":"truncated"})", "UPDATE_SIZE_MISMATCH"},
      {R"({"package_body":"cut"})", "UPDATE_DOWNLOAD_WRITE_FAILED: "},
      {R"({"version":"0.9.4-beta.2"})", "UPDATE_NOT_NEWER"},
  };
  for (const auto& [body, error] : cases) {
    sim_.control("POST", "/control/reset");
    updates(body);
    const auto prepared = service_.DownloadLatest(Context::background());
    ASSERT_FALSE(prepared) << body;
    EXPECT_TRUE(prepared.error().text().starts_with(error)) << body << ": " << prepared.error().text();
    EXPECT_TRUE(nothingLeft()) << body;
  }
  sim_.control("POST", "/control/reset");
  sim_.control("POST", "/control/downloads", R"({"linux_enabled":false})");
  EXPECT_EQ(service_.DownloadLatest(Context::background()).error().text(), "UPDATE_DOWNLOAD_DISABLED");
}

TEST_F(UpdateAgainstTheSimulator, CancelsASlowDownloadInTheMiddle) {
  updates(R"({"package_body":"slow","slow_chunk_bytes":16,"slow_interval_ms":200})");
  auto [ctx, cancel] = Context::background().withCancel();
  std::optional<Result<models::TavonixPreparedUpdate>> result;
  std::thread download([&, ctx = ctx] { result = service_.DownloadLatest(ctx); });
  // Some of the body has arrived, so the transfer is under way.
  const bool underWay = testing::eventually([&] {
    for (const std::string& event : events_.named("tavonix:update:progress")) {
      if (event.find(R"("received_bytes":0,)") == std::string::npos) return true;
    }
    return false;
  });
  cancel();
  download.join();
  ASSERT_TRUE(underWay);
  ASSERT_TRUE(result && !*result);
  EXPECT_TRUE(result->error().text().starts_with("UPDATE_DOWNLOAD_WRITE_FAILED: ")) << result->error().text();
  EXPECT_TRUE(result->error().text().ends_with("context canceled")) << result->error().text();
  EXPECT_TRUE(nothingLeft());
}

}  // namespace
}  // namespace tavonix::services
