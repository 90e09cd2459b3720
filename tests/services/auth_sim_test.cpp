// The session service against the real platform simulator, with a stand-in
// browser that follows the sign-in service's redirect back to the loopback
// callback.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "api/api_error.hpp"
#include "services/auth_service.hpp"
#include "support/platform_sim.hpp"
#include "support/session_fakes.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

// Counts what the simulator logged under the token path. The code exchange at sign-in and later
// renewals both land there, so an unchanged count shows that a step got by with the tokens already
// held.
std::size_t tokenRequests(const testing::PlatformSim& sim) {
  return sim.control("GET", "/control/requests?service=sso&path_prefix=/api/v1/auth/sso/token")
      .find("requests")
      ->asArray()
      .size();
}

TEST(AuthServiceAgainstTheSimulator, SignsInRenewsAndSignsOut) {
  testing::PlatformSim sim;
  auto store = std::make_shared<testing::MemoryTokenStore>();
  auto marker = std::make_shared<testing::MemoryMarkerStore>();
  std::vector<testing::Page> callbackPages;
  // The redirect is read, not followed, so its status can be checked first: 302 / 100 is 3 and
  // passes, 200 gives 2 and fails. The callback is fetched before this returns, so the loopback
  // listener has to answer while the open call is still running.
  const auto browser = [&](std::string_view uri) -> Status {
    const testing::Page authorize = testing::browse(std::string(uri));
    if (authorize.status / 100 != 3) return fail("authorize answered " + std::to_string(authorize.status));
    callbackPages.push_back(testing::browse(authorize.location));
    return {};
  };
  // Added to the real clock, so the test can jump ahead without sleeping. It is atomic so the
  // clock may be read from another thread.
  std::atomic<std::int64_t> offsetSeconds{0};
  // The browser and clock lambdas hold references to locals, which are declared before the service
  // and so outlive it.
  AuthService auth(AuthDependencies{
      .sso = api::SSOClient(sim.ssoURL()),
      .customer = api::CustomerClient(sim.apiURL()),
      .store = store,
      .reauthMark = marker,
      .openURI = browser,
      .now = [&] { return std::chrono::system_clock::now() + std::chrono::seconds(offsetSeconds.load()); },
  });

  // Starting offline gives the later online answer its meaning. The approval has to be queued
  // before Login, as nobody is there to confirm the sign-in.
  sim.control("POST", "/control/presence", R"({"user":"lena","status":"offline"})");
  sim.control("POST", "/control/sso/approve-next", R"({"user":"lena"})");
  auto login = auth.Login();
  ASSERT_TRUE(login) << login.error().text();
  ASSERT_TRUE(login->Authenticated);
  EXPECT_EQ(login->Profile->ID, "usr_lena");
  EXPECT_EQ(login->Profile->Email, "lena@demo.halvenkor.de");
  ASSERT_EQ(callbackPages.size(), 1u);
  EXPECT_EQ(callbackPages[0].status, 200);
  EXPECT_NE(callbackPages[0].body.find("Tavonix ist verbunden"), std::string::npos);
  const std::optional<std::string> firstRefresh = store->token();
  ASSERT_TRUE(firstRefresh);

  auto token = auth.tokenForAPI();
  ASSERT_TRUE(token) << token.error().text();
  const api::CustomerClient customer(sim.apiURL());
  auto presence = customer.PresenceMe(Context::background().withTimeout(10s), *token);
  ASSERT_TRUE(presence) << presence.error().text();
  EXPECT_EQ(presence->Status, "online");

  // The token from sign-in is still fresh, so the count stays at the one exchange.
  auto restored = auth.Restore();
  ASSERT_TRUE(restored) << restored.error().text();
  EXPECT_TRUE(restored->Authenticated);
  EXPECT_EQ(tokenRequests(sim), 1u);

  // Due for renewal: the simulator rotates the refresh token.
  offsetSeconds = 3600;
  auto renewed = auth.tokenForAPI();
  ASSERT_TRUE(renewed) << renewed.error().text();
  EXPECT_NE(*renewed, *token);
  EXPECT_EQ(tokenRequests(sim), 2u);
  // Read before the forced Refresh below, which may replace it again.
  const std::optional<std::string> rotated = store->token();
  ASSERT_TRUE(rotated);
  EXPECT_NE(rotated, firstRefresh);
  auto refreshed = auth.Refresh();
  ASSERT_TRUE(refreshed) << refreshed.error().text();
  EXPECT_TRUE(refreshed->Authenticated);

  ASSERT_TRUE(auth.Logout());
  EXPECT_TRUE(marker->marked());
  EXPECT_EQ(store->token(), std::nullopt);
  EXPECT_FALSE(auth.Current().Authenticated);
  // A separate client bypasses the emptied store and asks the platform itself. Either code counts
  // as a refusal, since this token may have been replaced before the logout.
  auto revoked = api::SSOClient(sim.ssoURL()).Refresh(Context::background().withTimeout(10s), *rotated);
  ASSERT_FALSE(revoked);
  EXPECT_TRUE(api::IsAPIErrorCode(revoked.error(), {"INVALID_GRANT", "REFRESH_TOKEN_REPLAY"}))
      << revoked.error().text();

  // Taken after the direct refresh attempt above, so that only Restore could raise the count.
  // Being signed out is a successful, unauthenticated answer and not an error.
  const std::size_t before = tokenRequests(sim);
  auto afterLogout = auth.Restore();
  ASSERT_TRUE(afterLogout) << afterLogout.error().text();
  EXPECT_FALSE(afterLogout->Authenticated);
  EXPECT_EQ(tokenRequests(sim), before);
}

}  // namespace
}  // namespace tavonix::services
