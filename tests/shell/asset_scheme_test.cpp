#include "shell/asset_scheme.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "shell/desktop_session.hpp"
#include "tavonix/build_config.hpp"

namespace tavonix::shell {
namespace {

using testing::runInPage;
using testing::sharedShell;
using testing::waitForPage;

TEST(AssetScheme, RequestPathsNameFilesBelowTheWebRoot) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/", "index.html"},
      {"", "index.html"},
      {"/index.html", "index.html"},
      {"/assets/app-1f2e.js", "assets/app-1f2e.js"},
      {"/assets/", ""},
      {"/../shell/runtime.js", ""},
      {"/assets/../index.html", ""},
      {"/./index.html", ""},
      {"//index.html", "index.html"},
      {"/a//b.js", ""},
  };
  for (const auto& [path, file] : cases) EXPECT_EQ(assetPathFor(path), file) << path;
}

TEST(AssetScheme, MimeTypesFollowTheExtension) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"index.html", "text/html; charset=utf-8"},
      {"assets/index-4a1b.js", "text/javascript; charset=utf-8"},
      {"assets/index-4a1b.css", "text/css; charset=utf-8"},
      {"assets/icon.PNG", "image/png"},
      {"assets/banner.webp", "image/webp"},
      {"assets/logo.svg", "image/svg+xml"},
      {"assets/inter.woff2", "font/woff2"},
      {"assets/data.bin", "application/octet-stream"},
      {"assets.v2/LICENSE", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(mimeTypeFor(path), type) << path;
}

TEST(AssetScheme, StartURLsAndTheAppOrigin) {
  EXPECT_EQ(startURL("friends"), "tavonix://app/?window=friends");
  EXPECT_TRUE(isAppURI("tavonix://app/?window=main"));
  EXPECT_TRUE(isAppURI("tavonix://app"));
  EXPECT_FALSE(isAppURI("tavonix://application/"));
  EXPECT_FALSE(isAppURI("https://app/"));
}

TEST(AssetScheme, ServesFilesWithTypeAndPolicyAndRefusesTheRest) {
  WebKitWebView* view = sharedShell().shell->window("auth").webView();
  ASSERT_TRUE(waitForPage(view));
  const std::string probe =
      "const r = await fetch(PATH); return [r.status, r.headers.get('content-type'), "
      "r.headers.get('content-security-policy')?.includes(\"script-src 'self'\")].join(' ');";
  auto fetchLine = [&](const std::string& path) {
    std::string script = probe;
    script.replace(script.find("PATH"), 4, "'" + path + "'");
    return runInPage(view, script);
  };
  EXPECT_EQ(fetchLine("/fixture.js"), "200 text/javascript; charset=utf-8 true");
  EXPECT_EQ(fetchLine("/"), "200 text/html; charset=utf-8 true");
  EXPECT_EQ(fetchLine("/missing.js").substr(0, 4), "404 ");
  EXPECT_EQ(fetchLine("/assets/").substr(0, 4), "404 ");
}

TEST(AssetScheme, PicturesMayComeFromThePlatformsSiteAndAPI) {
  const std::string policy = contentSecurityPolicy();
  const auto from = policy.find("img-src ");
  ASSERT_NE(from, std::string::npos);
  std::istringstream directive(policy.substr(from, policy.find(';', from) - from));
  const std::vector<std::string> sources{std::istream_iterator<std::string>(directive), {}};
  std::string site(build::shopURL);
  site.erase(site.find('/', site.find("://") + 3));
  for (const std::string& expected : {std::string(build::apiBaseURL), site}) {
    EXPECT_NE(std::ranges::find(sources, expected), sources.end()) << expected;
  }
}

TEST(AssetScheme, TheProgramCarriesAFrontEndAndItsIcons) {
  sharedShell();  // registers the compiled-in resources
  GBytes* index = resourceAssets("/app/tavonix/web")("index.html");
  ASSERT_NE(index, nullptr);
  EXPECT_GT(g_bytes_get_size(index), 0u);
  g_bytes_unref(index);
  EXPECT_EQ(resourceAssets("/app/tavonix/web")("no-such-file.js"), nullptr);
}

}  // namespace
}  // namespace tavonix::shell
