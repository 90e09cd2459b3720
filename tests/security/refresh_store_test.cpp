// These cases talk to a real Secret Service. ctest runs this suite through
// tests/support/with-secret-service.sh (a private bus with its own
// gnome-keyring-daemon); started any other way they skip, so that they never
// touch the keyring of the person running them.
#include "security/refresh_store.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/keyring.hpp"
#include "tavonix/build_config.hpp"

namespace tavonix::security {
namespace {

namespace keyring = platform::keyring;

bool privateSecretService() {
  const char* bus = getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* home = getenv("HOME");
  // The launcher puts HOME into its own temporary folder.
  return bus != nullptr && home != nullptr &&
         std::string(home).find("tavonix-secret-service.") != std::string::npos;
}

class KeyringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!privateSecretService()) GTEST_SKIP() << "run through tests/support/with-secret-service.sh";
    // Every case starts without an entry.
    ASSERT_TRUE(store_.Delete());
  }
  KeyringRefreshTokenStore store_;
};

TEST_F(KeyringTest, GetWithNothingStoredReturnsTheSentinelItself) {
  const Result<std::string> token = store_.Get();
  ASSERT_FALSE(token);
  EXPECT_TRUE(token.error().same(secureCredentialNotFound()));
  EXPECT_EQ(token.error().text(), "secure credential not found");
  EXPECT_FALSE(token.error().same(Error::code("secure credential not found")));
}

TEST_F(KeyringTest, SetGetRoundTripAndReplace) {
  ASSERT_TRUE(store_.Set("rt-first"));
  Result<std::string> token = store_.Get();
  ASSERT_TRUE(token) << token.error().text();
  EXPECT_EQ(*token, "rt-first");

  ASSERT_TRUE(store_.Set("rt-second"));
  token = store_.Get();
  ASSERT_TRUE(token) << token.error().text();
  EXPECT_EQ(*token, "rt-second");
}

TEST_F(KeyringTest, DeleteTwiceSucceedsAndGetThenFindsNothing) {
  ASSERT_TRUE(store_.Set("rt"));
  ASSERT_TRUE(store_.Delete());
  ASSERT_TRUE(store_.Delete());
  const Result<std::string> token = store_.Get();
  ASSERT_FALSE(token);
  EXPECT_TRUE(token.error().same(secureCredentialNotFound()));
}

TEST_F(KeyringTest, ALargeTokenRoundTrips) {
  // Far beyond the Windows credential store's 2560 bytes: the Secret Service
  // has no such limit, and the Linux build applies none.
  std::string large;
  for (int i = 0; large.size() < 64 * 1024; ++i) large += "eyJhbGciOi" + std::to_string(i) + ".";
  ASSERT_GT(large.size(), keyring::windowsCredentialSecretLimit);
  ASSERT_TRUE(store_.Set(large));
  const Result<std::string> token = store_.Get();
  ASSERT_TRUE(token) << token.error().text();
  EXPECT_EQ(*token, large);
}

TEST_F(KeyringTest, ExactBytesRoundTrip) {
  const std::string odd = std::string("ü€ \t\n\"'\\") + std::string("\0x", 2) + "  ";
  ASSERT_TRUE(store_.Set(odd));
  const Result<std::string> token = store_.Get();
  ASSERT_TRUE(token);
  EXPECT_EQ(*token, odd);

  ASSERT_TRUE(store_.Set(""));
  const Result<std::string> empty = store_.Get();
  ASSERT_TRUE(empty);  // an empty token is stored, not "not found"
  EXPECT_EQ(*empty, "");
}

TEST_F(KeyringTest, TheEntryHasTheFixedCoordinates) {
  ASSERT_TRUE(store_.Set("rt-coordinates"));
  const auto direct = keyring::getSecret("Tavonix", "halvenkor-refresh-token");
  ASSERT_TRUE(direct);
  ASSERT_TRUE(direct->has_value());
  EXPECT_EQ(**direct, "rt-coordinates");
  EXPECT_EQ(build::appName, "Tavonix");
}

TEST_F(KeyringTest, EntriesOfOtherCoordinatesAreSeparate) {
  ASSERT_TRUE(keyring::setSecret("Tavonix", "someone-else", "other"));
  ASSERT_TRUE(keyring::setSecret("Other", "halvenkor-refresh-token", "other"));
  const Result<std::string> token = store_.Get();
  ASSERT_FALSE(token);
  EXPECT_TRUE(token.error().same(secureCredentialNotFound()));

  ASSERT_TRUE(store_.Set("mine"));
  ASSERT_TRUE(store_.Delete());
  const auto other = keyring::getSecret("Tavonix", "someone-else");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->value_or(""), "other");

  const auto removed = keyring::deleteSecret("Tavonix", "someone-else");
  ASSERT_TRUE(removed);
  EXPECT_TRUE(*removed);
  const auto again = keyring::deleteSecret("Tavonix", "someone-else");
  ASSERT_TRUE(again);
  EXPECT_FALSE(*again);
  ASSERT_TRUE(keyring::deleteSecret("Other", "halvenkor-refresh-token"));
}

// Without a reachable Secret Service every operation fails with the store's
// own text, which never contains the token. Runs in a fresh process (death
// test, "threadsafe" style) pointed at a bus that does not exist, so the
// connection of the other cases is not involved.
TEST(KeyringUnavailableTest, FailuresCarryTheStoresTextAndNeverTheSecret) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavonix-no-bus", 1);
        KeyringRefreshTokenStore store;
        const std::string secret = "rt-SECRET-must-not-leak";
        const Status set = store.Set(secret);
        const Result<std::string> get = store.Get();
        const Status del = store.Delete();
        bool ok = !set && !get && !del && !get.error().same(secureCredentialNotFound());
        for (const std::string& text :
             {set ? std::string() : set.error().text(), get ? std::string() : get.error().text(),
              del ? std::string() : del.error().text()}) {
          fprintf(stderr, "error: %s\n", text.c_str());
          ok = ok && !text.empty() && text.find("SECRET") == std::string::npos;
        }
        exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "error: ");
}

TEST(KeyringSizeLimitTest, TheWindowsLimitIsKeptBehindThePlatformLayer) {
  EXPECT_EQ(keyring::windowsCredentialSecretLimit, 2560u);
  EXPECT_FALSE(keyring::secretSizeLimit().has_value());  // Linux: the Secret Service has none
  const std::string atLimit(2560, 'a');
  const std::string over(2561, 'a');
  EXPECT_TRUE(keyring::checkSecretSize(atLimit, keyring::windowsCredentialSecretLimit));
  const Status tooBig = keyring::checkSecretSize(over, keyring::windowsCredentialSecretLimit);
  ASSERT_FALSE(tooBig);
  EXPECT_EQ(tooBig.error().text(), "data passed to Set was too big");
  EXPECT_TRUE(keyring::checkSecretSize(over, std::nullopt));
}

}  // namespace
}  // namespace tavonix::security
