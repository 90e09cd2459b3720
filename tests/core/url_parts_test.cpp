/*
 * Checks which links validHTTPSURL accepts and how the second argument of parseURL decides whether
 * a URL without a host may pass.
 */
#include "core/http/url_parts.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavonix::http {
namespace {

TEST(URLPartsTest, HTTPSURLsNeedAHostAndNoUserInformation) {
  struct Case {
    std::string url;
    bool valid;
  };
  // The case of the scheme and white space around the link do not matter. An @ is refused even
  // with nothing before it, and so is a space inside the host.
  const Case cases[] = {
      {"https://checkout.stripe.example/c/pay/cs_1", true},
      {" HTTPS://checkout.stripe.example/c?x=1#frag \n", true},
      {"https://127.0.0.1:8443/pay", true},
      {"http://checkout.stripe.example/c", false},
      {"https://lena@checkout.stripe.example/c", false},
      {"https://lena:pw@checkout.stripe.example/c", false},
      {"https://@checkout.stripe.example/c", false},
      {"https:///c", false},
      {"https:/c", false},
      {"https:c", false},
      {"//checkout.stripe.example/c", false},
      {"checkout.stripe.example/c", false},
      {"/c/pay", false},
      {"javascript:alert(1)", false},
      {"", false},
      {"   ", false},
      {"https://exa mple.com/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(validHTTPSURL(c.url), c.valid) << c.url;
}

TEST(URLPartsTest, AnySchemeAcceptsLaunchersWithoutAHost) {
  // Nothing stands between // and ?, so there is no host; with true this still parses, and the
  // scheme comes back in lower case.
  const auto launcher = parseURL("Minecraft://?addExternalServer=Lena|1.2.3.4:25565", true);
  ASSERT_TRUE(launcher);
  EXPECT_EQ(launcher->scheme, "minecraft");
  EXPECT_FALSE(launcher->userInfo);
  EXPECT_FALSE(parseURL("Minecraft://?addExternalServer=Lena", false));
  // Even with true, a scheme is required.
  EXPECT_FALSE(parseURL("no scheme at all", true));
}

}  // namespace
}  // namespace tavonix::http
