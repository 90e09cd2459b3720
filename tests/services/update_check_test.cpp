// Latest: the download gate, the manifest search and its checks, the
// redirect policy, all over TLS.

#include <string>
#include <vector>

#include "services/update_fixture.hpp"

namespace tavonix::services {
namespace {

TEST_F(UpdateServiceTest, FindsANewerVersionWithTheGateAndTheManifest) {
  publish();
  const auto check = makeService()->Latest(Context::background());
  ASSERT_TRUE(check) << check.error().text();
  EXPECT_EQ(check->CurrentVersion, currentVersion);
  EXPECT_TRUE(check->UpdateAvailable);
  EXPECT_FALSE(check->Required);
  ASSERT_TRUE(check->Manifest);
  EXPECT_EQ(check->Manifest->Version, "0.9.5");
  EXPECT_TRUE(check->DownloadGateKnown);
  EXPECT_TRUE(check->DownloadEnabled);
  EXPECT_EQ(check->DownloadGateUpdatedAt, "2026-12-01T08:00:00Z");

  const auto requests = updates_.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, stableManifestPath());
  EXPECT_EQ(requests[0].header("Accept"), "application/json");
  EXPECT_EQ(requests[0].header("User-Agent"), std::string("Tavonix/") + currentVersion);
}

TEST_F(UpdateServiceTest, AClosedGateAnswersWithoutAskingTheUpdateHost) {
  testing::CustomerFake closed({{"GET /api/v1/downloads/tavonix", {200, gateAnswer(false)}}});
  auto service = std::make_unique<UpdateService>(UpdateDependencies{
      .customer = closed.client(),
      .platform = "linux",
      .architecture = "amd64",
      .updateHost = updates_.hostAndPort(),
      .caFile = ca_.caFile().string(),
      .currentVersion = currentVersion,
      .tempRoot = temp_.path(),
  });
  publish();
  const auto check = service->Latest(Context::background());
  ASSERT_TRUE(check) << check.error().text();
  EXPECT_TRUE(check->DownloadGateKnown);
  EXPECT_FALSE(check->DownloadEnabled);
  EXPECT_FALSE(check->UpdateAvailable);
  EXPECT_FALSE(check->Manifest);
  EXPECT_EQ(json::encode(*check),
            R"({"current_version":"0.9.4-beta.2","update_available":false,"required":false,)"
            R"("download_gate_known":true,"download_enabled":false,)"
            R"("download_gate_updated_at":"2026-12-01T08:00:00Z"})");
  EXPECT_TRUE(updates_.requests().empty());

  const auto download = service->DownloadLatest(Context::background());
  ASSERT_FALSE(download);
  EXPECT_EQ(download.error().text(), "UPDATE_DOWNLOAD_DISABLED");
  EXPECT_TRUE(updates_.requests().empty());
}

TEST_F(UpdateServiceTest, AFailingGateFailsTheCheck) {
  testing::CustomerFake broken({}, {503, R"({"error":{"code":"MAINTENANCE","message":"später"}})"});
  auto service = std::make_unique<UpdateService>(UpdateDependencies{
      .customer = broken.client(),
      .platform = "linux",
      .updateHost = updates_.hostAndPort(),
      .caFile = ca_.caFile().string(),
  });
  const auto check = service->Latest(Context::background());
  ASSERT_FALSE(check);
  EXPECT_TRUE(check.error().text().starts_with(
      "UPDATE_DOWNLOAD_GATE_FAILED: tavonix downloads availability request: MAINTENANCE"))
      << check.error().text();
  EXPECT_TRUE(updates_.requests().empty());
}

TEST_F(UpdateServiceTest, APlatformWithoutAGateSkipsIt) {
  auto manifest = this->manifest();
  manifest.Platform = "plan9";
  serveManifest(manifest);
  const auto check = makeService("plan9")->Latest(Context::background());
  ASSERT_TRUE(check) << check.error().text();
  EXPECT_FALSE(check->DownloadGateKnown);
  EXPECT_TRUE(check->DownloadEnabled);
  EXPECT_TRUE(check->UpdateAvailable);
  EXPECT_TRUE(gate_.sent().empty());
}

TEST_F(UpdateServiceTest, SearchesTheManifestLocationsInOrder) {
  const std::vector<std::string> locations = {
      stableManifestPath(), "/updates_tavonix/linux/amd64/manifest.json", "/updates_tavonix/manifest.json"};
  for (std::size_t found = 0; found < locations.size(); ++found) {
    SCOPED_TRACE(locations[found]);
    clearRoutes();
    serveManifest(manifest(), locations[found]);
    const std::size_t before = updates_.requests().size();
    const auto check = makeService()->Latest(Context::background());
    ASSERT_TRUE(check) << check.error().text();
    EXPECT_TRUE(check->UpdateAvailable);
    const auto paths = requestedPaths();
    EXPECT_EQ(std::vector<std::string>(paths.begin() + static_cast<std::ptrdiff_t>(before), paths.end()),
              std::vector<std::string>(locations.begin(),
                                       locations.begin() + static_cast<std::ptrdiff_t>(found + 1)));
  }
}

TEST_F(UpdateServiceTest, NoManifestAnywhereIsNoUpdateButAnyOtherFailureEndsTheSearch) {
  auto service = makeService();
  const auto none = service->Latest(Context::background());
  ASSERT_TRUE(none) << none.error().text();
  EXPECT_FALSE(none->UpdateAvailable);
  EXPECT_FALSE(none->Manifest);
  EXPECT_TRUE(none->DownloadEnabled);
  EXPECT_EQ(requestedPaths().size(), 3u);

  const auto download = service->DownloadLatest(Context::background());
  ASSERT_FALSE(download);
  EXPECT_EQ(download.error().text(), "UPDATE_MANIFEST_NOT_FOUND");

  on(stableManifestPath(),
     [](const testing::RecordedRequest&, httplib::Response& response) { response.status = 500; });
  serveManifest(manifest(), "/updates_tavonix/manifest.json");
  const std::size_t before = updates_.requests().size();
  const auto failed = service->Latest(Context::background());
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text(), "UPDATE_MANIFEST_HTTP_500");
  EXPECT_EQ(updates_.requests().size(), before + 1);
}

TEST_F(UpdateServiceTest, DecidesNewerAndRequiredByVersion) {
  struct Case {
    std::string version;
    std::optional<std::string> minimum;
    bool mandatory;
    bool available;
    bool required;
  };
  const std::vector<Case> cases = {
      {currentVersion, "0.9.5", true, false, false},
      {"0.9.4-beta.1", std::nullopt, true, false, false},
      {"0.9.6", "0.9.5", false, true, true},
      {"0.9.6", "0.9.4-beta.1", false, true, false},
      {"0.9.6", "0.9.4-beta.2", false, true, false},
      {"0.9.6", std::nullopt, true, true, true},
      {"0.9.6", " ", true, true, true},
      {"0.9.6", "0.9.4-beta.1", true, true, true},
  };
  auto service = makeService();
  for (const Case& c : cases) {
    auto m = manifest();
    m.Version = c.version;
    m.MinimumSupportedVersion = c.minimum;
    m.Mandatory = c.mandatory;
    serveManifest(m);
    const auto check = service->Latest(Context::background());
    ASSERT_TRUE(check) << check.error().text();
    EXPECT_EQ(check->UpdateAvailable, c.available) << c.version;
    EXPECT_EQ(check->Required, c.required) << c.version << " minimum " << c.minimum.value_or("-");
    ASSERT_TRUE(check->Manifest) << "the manifest is carried also when it is not newer";
    EXPECT_EQ(check->Manifest->Version, c.version);
  }

  auto equal = manifest();
  equal.Version = currentVersion;
  serveManifest(equal);
  const auto download = service->DownloadLatest(Context::background());
  ASSERT_FALSE(download);
  EXPECT_EQ(download.error().text(), "UPDATE_NOT_NEWER");
  EXPECT_TRUE(downloadDirs().empty());
}

TEST_F(UpdateServiceTest, AcceptsAManifestOfExactlyTheSizeLimit) {
  const std::string manifest = json::encode(this->manifest());
  constexpr std::size_t limit = 1024 * 1024;
  auto service = makeService();

  serveText(stableManifestPath(), manifest + std::string(limit - manifest.size(), '\n'));
  const auto atLimit = service->Latest(Context::background());
  ASSERT_TRUE(atLimit) << atLimit.error().text();
  EXPECT_TRUE(atLimit->UpdateAvailable);

  serveText(stableManifestPath(), manifest + std::string(limit - manifest.size() + 1, '\n'));
  const auto tooLarge = service->Latest(Context::background());
  ASSERT_FALSE(tooLarge);
  EXPECT_EQ(tooLarge.error().text(), "UPDATE_MANIFEST_TOO_LARGE");
}

TEST_F(UpdateServiceTest, RefusesManifestsThatAreNotOneValidManifest) {
  auto wrongHost = manifest();
  wrongHost.DownloadURL = "https://localhost:" + port() + packagePath();
  auto service = makeService();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {json::encode(manifest()) + "\n" + json::encode(manifest()), "UPDATE_MANIFEST_TRAILING_DATA"},
      {"{\"product\":", "UPDATE_MANIFEST_INVALID_JSON: "},
      {json::encode(wrongHost), "UPDATE_DOWNLOAD_URL_INVALID"},
  };
  for (const auto& [body, error] : cases) {
    serveText(stableManifestPath(), body);
    const auto check = service->Latest(Context::background());
    ASSERT_FALSE(check) << body;
    EXPECT_TRUE(check.error().text().starts_with(error)) << check.error().text();
  }
}

TEST_F(UpdateServiceTest, FollowsRedirectsOnlyOnTheUpdateHostAndAtMostFour) {
  publish();
  const std::string stable = stableManifestPath();
  const std::string hostURL = updates_.url();
  const std::string foreignURL = "https://localhost:" + port();
  struct Case {
    std::string what;
    int hops;  // redirects before the manifest
    std::function<std::string(int)> target;
    std::string error;  // empty: the manifest is found
  };
  const std::vector<Case> cases = {
      {"relative, same host", 1, [](int n) { return "/hop/" + std::to_string(n); }, ""},
      {"absolute, host in capitals", 1,
       [&](int n) { return "HTTPS://127.0.0.1:" + port() + "/hop/" + std::to_string(n); }, ""},
      {"four hops", 4, [&](int n) { return hostURL + "/hop/" + std::to_string(n); }, ""},
      {"five hops", 5, [&](int n) { return hostURL + "/hop/" + std::to_string(n); },
       "UPDATE_TOO_MANY_REDIRECTS"},
      {"another host name for the same server", 1,
       [&](int n) { return foreignURL + "/hop/" + std::to_string(n); }, "UPDATE_REDIRECT_HOST_REJECTED"},
      {"plain http on the same host", 1,
       [&](int n) { return "http://" + updates_.hostAndPort() + "/hop/" + std::to_string(n); },
       "UPDATE_REDIRECT_HOST_REJECTED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // stable -> /hop/1 -> ... -> /hop/<hops> serves the manifest.
    redirect(stable, c.target(1));
    for (int n = 1; n < c.hops; ++n) redirect("/hop/" + std::to_string(n), c.target(n + 1));
    serveManifest(manifest(), "/hop/" + std::to_string(c.hops));

    const std::size_t before = updates_.requests().size();
    const auto check = makeService()->Latest(Context::background());
    if (c.error.empty()) {
      ASSERT_TRUE(check) << check.error().text();
      EXPECT_TRUE(check->UpdateAvailable);
      EXPECT_EQ(updates_.requests().size(), before + static_cast<std::size_t>(c.hops) + 1);
    } else {
      ASSERT_FALSE(check);
      EXPECT_TRUE(check.error().text().starts_with("UPDATE_MANIFEST_REQUEST_FAILED: GET "))
          << check.error().text();
      EXPECT_TRUE(check.error().text().ends_with(c.error)) << check.error().text();
      // Refused before it is sent: nothing reaches the target.
      EXPECT_EQ(updates_.requests().size(), before + std::min(c.hops, 5));
    }
  }
}

TEST_F(UpdateServiceTest, TrustsOnlyTheConfiguredAuthority) {
  publish();
  testing::TestCA other;
  const auto check = makeService("linux", other.caFile().string())->Latest(Context::background());
  ASSERT_FALSE(check);
  EXPECT_TRUE(check.error().text().starts_with("UPDATE_MANIFEST_REQUEST_FAILED: GET " + updates_.url()))
      << check.error().text();
  EXPECT_TRUE(updates_.requests().empty());
}

}  // namespace
}  // namespace tavonix::services
