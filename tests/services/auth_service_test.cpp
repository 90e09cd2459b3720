/*
 * Runs AuthService against a fake browser, platform, token store, marker and clock. A Login opens
 * an authorize address, receives the callback on a loopback port, exchanges the code, compares
 * identity with profile, stores the refresh token and sets presence. Restore, Refresh and
 * tokenForAPI share that session and renew it only when little lifetime is left. The tokens are
 * numbered, at-1 and rt-1 first, so a test can tell which renewal a value came from. Tests that
 * change the fake after signIn target the later step alone.
 */
#include "services/auth_service.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/base64.hpp"
#include "core/sha256.hpp"
#include "platform/system_info.hpp"
#include "support/auth_harness.hpp"
#include "support/eventually.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;
using testing::queryParameter;

constexpr std::string_view tokenPath = "/api/v1/auth/sso/token";
constexpr std::string_view revokePath = "/api/v1/auth/sso/revoke";
constexpr std::string_view presencePath = "/api/v1/presence/me";

// The PKCE S256 challenge is the base64url form of the raw digest, not of its hex text. The 32
// bytes of SHA-256 give 43 characters without padding.
std::string challengeOf(std::string_view verifier) {
  const Sha256Digest digest = sha256(verifier);
  return encodeBase64URL(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

// Signs in with the default browser visit and checks that it worked.
void signIn(AuthHarness& h) {
  // An ASSERT leaves only the function it stands in, so after a failure here the calling test
  // still goes on.
  auto snapshot = h.auth().Login();
  ASSERT_TRUE(snapshot) << snapshot.error().text();
  ASSERT_TRUE(snapshot->Authenticated);
}

TEST(AuthServiceLogin, SignsInThroughTheBrowserWithPKCE) {
  AuthHarness h;
  auto snapshot = h.auth().Login();
  ASSERT_TRUE(snapshot) << snapshot.error().text();

  EXPECT_TRUE(snapshot->Authenticated);
  ASSERT_TRUE(snapshot->Profile);
  EXPECT_EQ(snapshot->Profile->ID, "usr_lena");
  ASSERT_TRUE(snapshot->ExpiresAt);
  // The time is in UTC with whole seconds; a fraction or a numeric offset would not match.
  EXPECT_TRUE(std::regex_match(*snapshot->ExpiresAt, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
      << *snapshot->ExpiresAt;
  // Comparing the JSON covers every encoded field at once, so the stored session must be the one
  // Login returned.
  EXPECT_EQ(json::encode(h.auth().Current()), json::encode(*snapshot));

  const auto opened = h.browser.opened();
  ASSERT_EQ(opened.size(), 1u);
  const std::string& url = opened[0];
  EXPECT_TRUE(url.starts_with(h.platform.url() + "/api/v1/auth/sso/authorize?client_id=halvenkor-tavonix&"))
      << url;
  // The port is not known beforehand, so only the shape of the address is checked and the value is
  // kept for the comparisons below.
  const std::string redirect = queryParameter(url, "redirect_uri").value_or("");
  EXPECT_TRUE(std::regex_match(redirect, std::regex(R"(http://127\.0\.0\.1:\d+/callback)"))) << redirect;
  EXPECT_EQ(queryParameter(url, "state").value_or("").size(), 43u);
  EXPECT_EQ(queryParameter(url, "code_challenge_method"), "S256");
  EXPECT_EQ(queryParameter(url, "scope"), "identity offline_access");
  EXPECT_EQ(queryParameter(url, "device_name"), deviceName(platform::hostName()));
  // Without a marker from an earlier sign-out the platform may reuse its own browser session, so
  // no prompt is requested.
  EXPECT_EQ(queryParameter(url, "prompt"), std::nullopt);
  // The sign-in window is told the address just as the browser is.
  EXPECT_EQ(h.events.named(loginURLEvent),
            std::vector<std::string>{json::write(json::Value(json::Object{{"url", url}}))});

  // The exchange proves the verifier behind the challenge.
  ASSERT_EQ(h.platform.count("POST", tokenPath), 1);
  // The leading question mark lets queryParameter read the form body like a query string. The
  // exchange has to be the first request the platform saw, because the authorize address only goes
  // to the fake browser.
  const std::string form = "?" + h.platform.requests().front().body;
  const std::string verifier = queryParameter(form, "code_verifier").value_or("");
  // 43 characters is the shortest verifier that PKCE allows.
  EXPECT_EQ(verifier.size(), 43u);
  EXPECT_EQ(queryParameter(url, "code_challenge"), challengeOf(verifier));
  EXPECT_EQ(queryParameter(form, "grant_type"), "authorization_code");
  EXPECT_EQ(queryParameter(form, "code"), "c1");
  // OAuth requires the exchange to repeat the redirect address of the authorize request exactly,
  // port included.
  EXPECT_EQ(queryParameter(form, "redirect_uri"), redirect);
  EXPECT_EQ(queryParameter(form, "device_name"), deviceName(platform::hostName()));

  const auto pages = h.browser.pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].status, 200);
  EXPECT_EQ(pages[0].contentType, "text/html; charset=utf-8");
  EXPECT_EQ(pages[0].cacheControl, "no-store");
  EXPECT_NE(pages[0].body.find("<h1>Tavonix ist verbunden</h1>"), std::string::npos);
  EXPECT_NE(pages[0].body.find("<html lang=\"de\">"), std::string::npos);

  EXPECT_EQ(h.store->token(), "rt-1");
  EXPECT_EQ(h.platform.count("PATCH", presencePath, R"({"status":"online"})"), 1);
  // A status of 0 means that nothing answered, so the listener must be gone by the time Login
  // returns.
  EXPECT_EQ(testing::browse(redirect).status, 0) << "the loopback port is still open";
}

TEST(AuthServiceLogin, CallbackVariantsEndTheSignIn) {
  struct Case {
    const char* name;
    std::string visit;
    int status;
    std::string shown;
    std::string error;
  };
  // The state is judged before anything else in the callback: the second case carries an error but
  // no state, and it ends as a mismatch instead of showing access_denied. With the right state, a
  // refusal by the platform is shown with status 200, while a callback that is itself unusable
  // gets 400. The encoded description decodes to <b> & "x" 'y' and must reach the page as
  // entities; the returned error carries only the code.
  const Case cases[] = {
      {"wrong state with a code", "/callback?code=c1&state=wrong", 400,
       "<h1>Anmeldung abgebrochen</h1>\n<p>Die Sicherheitsprüfung der Anmeldung ist fehlgeschlagen.</p>",
       "SSO_STATE_MISMATCH"},
      {"state is checked before error", "/callback?error=access_denied", 400,
       "<h1>Anmeldung abgebrochen</h1>", "SSO_STATE_MISMATCH"},
      {"error without description", "/callback?error=access_denied&state={state}", 200,
       "<h1>Anmeldung abgebrochen</h1>\n<p>access_denied</p>", "SSO_AUTHORIZATION_FAILED: access_denied"},
      {"description is escaped",
       "/callback?error=server_error&error_description=%3Cb%3E+%26+%22x%22+%27y%27&state={state}", 200,
       "<p>&lt;b&gt; &amp; &#34;x&#34; &#39;y&#39;</p>", "SSO_AUTHORIZATION_FAILED: server_error"},
      {"code missing", "/callback?state={state}", 400,
       "<h1>Anmeldung fehlgeschlagen</h1>\n<p>Der Authorization Code fehlt.</p>", "SSO_CODE_MISSING"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AuthHarness h;
    h.browser.visit({c.visit});
    auto snapshot = h.auth().Login();
    ASSERT_FALSE(snapshot);
    EXPECT_EQ(snapshot.error().text(), c.error);
    const auto pages = h.browser.pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].status, c.status);
    EXPECT_EQ(pages[0].contentType, "text/html; charset=utf-8");
    EXPECT_EQ(pages[0].cacheControl, "no-store");
    EXPECT_NE(pages[0].body.find(c.shown), std::string::npos) << pages[0].body;
    // None of these callbacks may lead to an exchange, not even the first one, which does bring a
    // code.
    EXPECT_EQ(h.platform.count("POST", tokenPath), 0);
    EXPECT_FALSE(h.auth().Current().Authenticated);
    EXPECT_EQ(h.store->token(), std::nullopt);
  }
}

TEST(AuthServiceLogin, OnlyTheFirstCallbackCountsAndOtherPathsAre404) {
  AuthHarness h;
  // The first two visits have the right state but the wrong path, so they must neither end the
  // wait nor use up the one callback. The third decides the sign-in, and the fourth gets an error
  // page without changing that result.
  h.browser.visit({"/other?state={state}&code=c0", "/callback/x?state={state}&code=c0",
                   "/callback?code=c1&state={state}", "/callback?code=c2&state=wrong"});
  signIn(h);
  const auto pages = h.browser.pages();
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0].status, 404);
  EXPECT_EQ(pages[1].status, 404);
  EXPECT_EQ(pages[2].status, 200);
  EXPECT_EQ(pages[3].status, 400);
  EXPECT_EQ(h.platform.count("POST", tokenPath, "code=c1&"), 1);
  // Together with the line above, this shows that c1 was exchanged once and that c0 and c2 were
  // never sent.
  EXPECT_EQ(h.platform.count("POST", tokenPath), 1);
}

TEST(AuthServiceLogin, TimesOutAndClosesThePort) {
  AuthHarness h;
  h.timings.browserWait = 300ms;
  // The browser accepts the address but makes no visit, so only the shortened wait can end this
  // Login.
  h.browser.visit({});
  auto snapshot = h.auth().Login();
  ASSERT_FALSE(snapshot);
  EXPECT_EQ(snapshot.error().text(), "SSO_LOGIN_TIMEOUT");
  ASSERT_EQ(h.browser.opened().size(), 1u);
  const std::string redirect = queryParameter(h.browser.opened()[0], "redirect_uri").value_or("");
  ASSERT_FALSE(redirect.empty());
  EXPECT_EQ(testing::browse(redirect).status, 0) << "the loopback port is still open";
}

// A Login on its own thread that waits for a browser that never comes back.
struct PendingLogin {
  AuthHarness& h;
  std::pair<Context, Context::CancelFunc> call = Context::background().withCancel();
  // A placeholder until the thread writes its result, so a Login that never ran is seen as a
  // failure.
  Result<models::AuthSnapshot> result = fail("not run");
  // Declared last so that it is destroyed first: its destructor joins the thread while the context
  // and the result it uses still exist.
  std::jthread thread;

  explicit PendingLogin(AuthHarness& harness) : h(harness) {
    // Must come before the thread starts, or Login could meet the browser's default visit and
    // finish.
    h.browser.visit({});
    // Started in the constructor's body, when all members are ready. The lambda holds this, which
    // is why the type cannot be copied.
    thread = std::jthread([this] { result = h.auth().Login(call.first); });
  }
  // Cancels before the members are destroyed. Login watches the context and not the thread's stop
  // token, so without this the join would last until the browser wait runs out.
  ~PendingLogin() { call.second(); }
  PendingLogin(const PendingLogin&) = delete;
  PendingLogin& operator=(const PendingLogin&) = delete;

  // The redirect URI, once the browser was asked to open the address.
  std::string waiting() {
    EXPECT_TRUE(testing::eventually([&] { return !h.browser.opened().empty(); }));
    const auto opened = h.browser.opened();
    // After a timeout this is empty, which the callers check before they use the address.
    return opened.empty() ? "" : queryParameter(opened[0], "redirect_uri").value_or("");
  }

  Result<models::AuthSnapshot> cancel() {
    call.second();
    // The result is written without a lock; joining first makes the finished write visible here.
    // It also leaves the thread with nothing to join in the destructor.
    thread.join();
    return result;
  }
};

TEST(AuthServiceLogin, CancellingEndsTheWaitAtOnceAndClosesThePort) {
  AuthHarness h;
  PendingLogin login(h);
  const std::string redirect = login.waiting();
  ASSERT_FALSE(redirect.empty());
  // The added letter turns the path into /callbackx, so an answer proves that the port is open
  // without delivering a callback that would end the wait.
  ASSERT_NE(testing::browse(redirect + "x").status, 0) << "the loopback port is not open while waiting";

  auto snapshot = login.cancel();
  ASSERT_FALSE(snapshot);
  // The caller must be able to recognise a cancelled sign-in by identity, not just by its text.
  EXPECT_TRUE(snapshot.error().same(Context::canceledError())) << snapshot.error().text();
  EXPECT_EQ(testing::browse(redirect).status, 0) << "the loopback port is still open";
  EXPECT_EQ(h.platform.count("POST", tokenPath), 0);
  EXPECT_FALSE(h.auth().Current().Authenticated);
  EXPECT_EQ(h.store->token(), std::nullopt);
}

TEST(AuthServiceLogin, TheWaitingAddressCanBeOpenedAgainOnlyWhileItWaits) {
  AuthHarness h;
  // Before any Login there is no address to open, which is an error of its own and not a silent
  // success.
  EXPECT_EQ(h.auth().ReopenLoginURL().error().text(), "SSO_LOGIN_NOT_PENDING");

  PendingLogin login(h);
  ASSERT_FALSE(login.waiting().empty());
  EXPECT_TRUE(h.auth().ReopenLoginURL());
  const auto opened = h.browser.opened();
  ASSERT_EQ(opened.size(), 2u);
  // The very same address has to be opened, since the waiting Login accepts only the state it
  // created for it.
  EXPECT_EQ(opened[1], opened[0]);

  h.browser.failWith("open system browser: no xdg-open");
  // The failure goes to the caller of ReopenLoginURL only; the Login goes on waiting and is ended
  // by the cancel below.
  EXPECT_EQ(h.auth().ReopenLoginURL().error().text(), "open system browser: no xdg-open");

  ASSERT_FALSE(login.cancel());
  EXPECT_EQ(h.auth().ReopenLoginURL().error().text(), "SSO_LOGIN_NOT_PENDING");
}

TEST(AuthServiceLogin, FailuresAfterTheCallbackLeaveTheSessionAsItWas) {
  struct Case {
    const char* name;
    std::function<void(AuthHarness&)> arrange;
    std::string error;
    std::optional<std::string> stored;
    int revokes;
  };
  // The first sign-in leaves rt-1 in the store, and the second exchange would bring rt-2. Only the
  // last case gets as far as receiving rt-2 and then cannot keep it, so it must be revoked; in the
  // cases before it there is no new token to give back. The stored token stays rt-1 throughout.
  const Case cases[] = {
      {"browser does not start",
       [](AuthHarness& h) { h.browser.failWith("open system browser: no xdg-open"); },
       "open system browser: no xdg-open", "rt-1", 0},
      {"no refresh token",
       [](AuthHarness& h) { h.platform.configure([](auto& c) { c.withRefreshToken = false; }); },
       "INVALID_TOKEN_RESPONSE: offline_access did not return a refresh token", "rt-1", 0},
      {"exchange rejected",
       [](AuthHarness& h) {
         h.platform.configure([](auto& c) {
           c.tokenStatus = 400;
           c.tokenErrorCode = "INVALID_GRANT";
         });
       },
       "INVALID_GRANT: nein", "rt-1", 0},
      {"token cannot be stored", [](AuthHarness& h) { h.store->failSet("keyring locked"); },
       "SECURE_STORAGE_UNAVAILABLE: keyring locked", "rt-1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AuthHarness h;
    signIn(h);
    const auto before = json::encode(h.auth().Current());
    // The failure is arranged after the first sign-in, so that there is a session to preserve.
    c.arrange(h);
    auto snapshot = h.auth().Login();
    ASSERT_FALSE(snapshot);
    EXPECT_EQ(snapshot.error().text(), c.error);
    EXPECT_EQ(json::encode(h.auth().Current()), before);
    EXPECT_EQ(h.store->token(), c.stored);
    EXPECT_EQ(h.platform.count("POST", revokePath, "token=rt-2"), c.revokes);
  }
}

TEST(AuthServiceLogin, IdentityAndProfileMustBeTheSameUser) {
  struct Case {
    std::string identity;
    std::string profile;
  };
  // The ids are compared byte for byte, so a trailing blank already makes a different user. The
  // last two pairs are equal but blank, and an id without content is refused even when both sides
  // agree.
  const Case cases[] = {{"abc", "abc "}, {"abc", "abd"}, {" ", " "}, {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.identity + "' / '" + c.profile + "'");
    AuthHarness h;
    h.platform.configure([&](auto& config) {
      config.userID = c.identity;
      config.profileID = c.profile;
    });
    auto snapshot = h.auth().Login();
    ASSERT_FALSE(snapshot);
    EXPECT_EQ(snapshot.error().text(), "IDENTITY_PROFILE_MISMATCH");
    // The exchange has already issued a refresh token at this point, so giving up means revoking
    // it as well as not storing it.
    EXPECT_EQ(h.platform.count("POST", revokePath, "token=rt-1"), 1);
    EXPECT_EQ(h.store->token(), std::nullopt);
    EXPECT_FALSE(h.auth().Current().Authenticated);
    // Presence is left alone until it is certain whose session this is.
    EXPECT_EQ(h.platform.count("GET", presencePath), 0);
  }
}

TEST(AuthServiceLogin, AfterLogoutTheNextSignInAsksForThePasswordOnce) {
  AuthHarness h;
  signIn(h);
  ASSERT_TRUE(h.auth().Logout());
  EXPECT_TRUE(h.marker->marked());

  // Simulates a token that survived the sign-out. The marker must outweigh it: Restore deletes it
  // and stays signed out.
  h.store->put("left-over");
  const auto requestsBefore = h.platform.requests().size();
  auto restored = h.auth().Restore();
  ASSERT_TRUE(restored) << restored.error().text();
  EXPECT_EQ(json::encode(*restored), R"({"authenticated":false})");
  EXPECT_EQ(h.store->token(), std::nullopt);
  // An unchanged count shows that the leftover token was not even offered to the platform.
  EXPECT_EQ(h.platform.requests().size(), requestsBefore);

  signIn(h);
  EXPECT_EQ(queryParameter(h.browser.opened().back(), "prompt"), "login");
  // The marker is used up by a sign-in that succeeded, so the next one runs without the prompt
  // again.
  EXPECT_FALSE(h.marker->marked());
  signIn(h);
  EXPECT_EQ(queryParameter(h.browser.opened().back(), "prompt"), std::nullopt);
}

TEST(AuthServiceLogin, AMarkerThatCannotBeReadCountsAsSetButIsNotRemembered) {
  AuthHarness h;
  // A failed read leaves it open whether a sign-out took place, and the stricter answer is taken:
  // no restore, and a prompt at the next sign-in.
  h.marker->failPending("permission denied");
  h.store->put("rt-0");
  for (int call = 1; call <= 2; ++call) {
    auto restored = h.auth().Restore();
    ASSERT_TRUE(restored) << restored.error().text();
    EXPECT_FALSE(restored->Authenticated);
    // The count grows with each Restore, so the assumed answer is not cached and a marker that
    // becomes readable would be noticed.
    EXPECT_EQ(h.marker->pendingCalls(), call);
  }
  EXPECT_EQ(h.store->token(), std::nullopt);
  EXPECT_TRUE(h.platform.requests().empty());

  signIn(h);
  EXPECT_EQ(queryParameter(h.browser.opened().back(), "prompt"), "login");
}

TEST(AuthServiceRefresh, RestoreRenewsFromTheStoredTokenOnlyWhenNeeded) {
  AuthHarness h;
  auto nothing = h.auth().Restore();
  ASSERT_TRUE(nothing);
  EXPECT_EQ(json::encode(*nothing), R"({"authenticated":false})");
  // With an empty store there is nothing to renew, so starting up signed out costs no request.
  EXPECT_TRUE(h.platform.requests().empty());

  h.store->put("rt-0");
  auto restored = h.auth().Restore();
  ASSERT_TRUE(restored) << restored.error().text();
  EXPECT_TRUE(restored->Authenticated);
  EXPECT_EQ(h.platform.count("POST", tokenPath, "grant_type=refresh_token&refresh_token=rt-0"), 1);
  // The platform replaces the refresh token at each renewal, so the store must hold the new one
  // before the old one is needed again.
  EXPECT_EQ(h.store->token(), "rt-1");

  auto again = h.auth().Refresh();
  ASSERT_TRUE(again);
  EXPECT_EQ(json::encode(*again), json::encode(*restored));
  // The access token is still fresh, so this Refresh returns the held session without asking the
  // platform.
  EXPECT_EQ(h.platform.count("POST", tokenPath), 1);

  h.store->failGet("keyring locked");
  // Tokens last 900 seconds here, so 50 remain. That is below the 60-second margin, which makes a
  // renewal due and forces a read of the store.
  h.advance(850s);
  auto locked = h.auth().Refresh();
  ASSERT_FALSE(locked);
  EXPECT_EQ(locked.error().text(), "SECURE_STORAGE_UNAVAILABLE: keyring locked");
  // A locked keyring says nothing about the session, so it is kept and a later call can try again.
  EXPECT_TRUE(h.auth().Current().Authenticated);
}

TEST(AuthServiceRefresh, ARejectedRefreshTokenSignsOutWithoutError) {
  // With these codes the platform states that the token is finally unusable, so keeping it would
  // only repeat the failure.
  for (const char* code : {"INVALID_GRANT", "REFRESH_TOKEN_REPLAY", "OAUTH_TOKEN_INVALID", "AUTH_REQUIRED"}) {
    SCOPED_TRACE(code);
    AuthHarness h;
    signIn(h);
    h.advance(870s);
    h.platform.configure([&](auto& c) {
      c.tokenStatus = 400;
      c.tokenErrorCode = code;
    });
    auto refreshed = h.auth().Refresh();
    // Losing the session is a regular outcome and not an error; the caller learns it from
    // session_lost.
    ASSERT_TRUE(refreshed) << refreshed.error().text();
    EXPECT_EQ(json::encode(*refreshed), R"({"authenticated":false,"session_lost":true})");
    EXPECT_FALSE(h.auth().Current().Authenticated);
    EXPECT_EQ(h.store->token(), std::nullopt);
  }
}

TEST(AuthServiceRefresh, ASessionThatIsNoLongerValidIsReportedAsLostUntilTheNextSignIn) {
  constexpr std::string_view lost = R"({"authenticated":false,"session_lost":true})";
  constexpr std::string_view signedOut = R"({"authenticated":false})";
  const auto rejectRefresh = [](AuthHarness& h) {
    h.platform.configure([](auto& c) {
      c.tokenStatus = 400;
      c.tokenErrorCode = "INVALID_GRANT";
    });
  };
  // The expected snapshot applies to both Restore calls and to Current, so the reason for being
  // signed out must not be used up by the first reader.
  struct Case {
    const char* name;
    std::function<void(AuthHarness&)> arrange;
    std::string_view first;
  };
  // A session counts as lost when it ended without the user's doing in this process. Having had
  // none, or signing out here, gives the plain signed-out snapshot.
  const Case cases[] = {
      {"nothing stored at start", [](AuthHarness&) {}, signedOut},
      {"the stored token is rejected at start",
       [&](AuthHarness& h) {
         h.store->put("rt-0");
         rejectRefresh(h);
       },
       lost},
      {"the held session's renewal is rejected",
       [&](AuthHarness& h) {
         signIn(h);
         h.advance(870s);
         rejectRefresh(h);
       },
       lost},
      {"a sign-out elsewhere ends the held session",
       [](AuthHarness& h) {
         signIn(h);
         // Sets the marker directly, as another process would, while this service still holds its
         // session. The next Restore has to notice it although the access token is still fresh.
         ASSERT_TRUE(h.marker->Mark());
       },
       lost},
      {"a sign-out here",
       [](AuthHarness& h) {
         signIn(h);
         ASSERT_TRUE(h.auth().Logout());
       },
       signedOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AuthHarness h;
    c.arrange(h);
    auto first = h.auth().Restore();
    ASSERT_TRUE(first) << first.error().text();
    EXPECT_EQ(json::encode(*first), c.first);
    // Every window restores on its own; the later ones learn it as well.
    auto again = h.auth().Restore();
    ASSERT_TRUE(again) << again.error().text();
    EXPECT_EQ(json::encode(*again), c.first);
    EXPECT_EQ(json::encode(h.auth().Current()), c.first);
  }

  // Covers the way back: a lost session is followed by a sign-in and an ordinary sign-out, after
  // which session_lost must not turn up again.
  AuthHarness h;
  h.store->put("rt-0");
  rejectRefresh(h);
  ASSERT_TRUE(h.auth().Restore());
  h.platform.configure([](auto& c) { c.tokenStatus = 200; });
  signIn(h);
  ASSERT_TRUE(h.auth().Logout());
  EXPECT_EQ(json::encode(h.auth().Current()), signedOut);
}

TEST(AuthServiceRefresh, OtherFailuresKeepTokenAndSession) {
  struct Case {
    const char* name;
    std::function<void(FakePlatform::Config&)> change;
    std::string error;
  };
  // The lower-case invalid_grant shows that codes are matched exactly: only the upper-case form of
  // the test above ends the session. An answer without a new refresh token is refused as a whole,
  // so the old token stays in use.
  const Case cases[] = {
      {"unavailable", [](auto& c) { c.tokenStatus = 503; }, "HTTP_ERROR: Service Unavailable"},
      {"other code",
       [](auto& c) {
         c.tokenStatus = 400;
         c.tokenErrorCode = "invalid_grant";
       },
       "invalid_grant: nein"},
      {"not rotated", [](auto& c) { c.withRefreshToken = false; },
       "INVALID_TOKEN_RESPONSE: refresh response did not rotate refresh token"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AuthHarness h;
    signIn(h);
    // Leaves 30 of the 900 seconds, so Refresh really has to contact the platform.
    h.advance(870s);
    h.platform.configure(c.change);
    auto refreshed = h.auth().Refresh();
    ASSERT_FALSE(refreshed);
    EXPECT_EQ(refreshed.error().text(), c.error);
    EXPECT_EQ(h.store->token(), "rt-1");
    // The session survives these failures, because a later renewal with rt-1 may still succeed.
    EXPECT_TRUE(h.auth().Current().Authenticated);
  }
}

TEST(AuthServiceRefresh, TokenForAPIRenewsOnlyWithin60Seconds) {
  AuthHarness h;
  signIn(h);
  h.advance(839s);  // 61 seconds left
  EXPECT_EQ(h.auth().tokenForAPI(), "at-1");
  // The count is still the one exchange of the sign-in, so the first call took the token from
  // memory.
  EXPECT_EQ(h.platform.count("POST", tokenPath), 1);
  h.advance(2s);  // 59 seconds left
  EXPECT_EQ(h.auth().tokenForAPI(), "at-2");
  EXPECT_EQ(h.platform.count("POST", tokenPath, "refresh_token=rt-1"), 1);
  // The renewal behind tokenForAPI must also replace the stored refresh token, or the next start
  // would offer one already used.
  EXPECT_EQ(h.store->token(), "rt-2");
}

TEST(AuthServiceRefresh, AnAbsurdLifetimeIsClampedNotOverflowed) {
  AuthHarness h;
  // Adding this many seconds to the present time would overflow, and the expiry could then seem to
  // lie in the past.
  h.platform.configure([](auto& c) { c.expiresIn = std::numeric_limits<std::int64_t>::max(); });
  auto snapshot = h.auth().Login();
  ASSERT_TRUE(snapshot) << snapshot.error().text();
  EXPECT_TRUE(snapshot->Authenticated);
  // A usable token shows that the clamped expiry still lies in the future.
  EXPECT_TRUE(h.auth().tokenForAPI());
}

TEST(AuthServiceRefresh, AnAccessTokenWithoutLifetimeIsNoSession) {
  AuthHarness h;
  // With no lifetime the token has expired on arrival. Login itself reports no error, yet the
  // snapshot is signed out and tokenForAPI refuses to hand the token out.
  h.platform.configure([](auto& c) { c.expiresIn = 0; });
  auto snapshot = h.auth().Login();
  ASSERT_TRUE(snapshot) << snapshot.error().text();
  EXPECT_EQ(json::encode(*snapshot), R"({"authenticated":false})");
  auto token = h.auth().tokenForAPI();
  ASSERT_FALSE(token);
  EXPECT_EQ(token.error().text(), "AUTH_REQUIRED");
}

TEST(AuthServiceRefresh, ManyCallersWithADueTokenCauseOneRenewal) {
  AuthHarness h;
  signIn(h);
  h.advance(870s);
  // The delay keeps the first renewal under way long enough for the other callers to arrive during
  // it.
  h.platform.configure([](auto& c) { c.tokenDelay = 100ms; });
  // Sized before the threads start, so that the references they hold stay valid. Each thread
  // writes only its own element, so no lock is needed.
  std::vector<Result<std::string>> tokens(16, fail("not run"));
  std::vector<std::thread> callers;
  for (auto& token : tokens) callers.emplace_back([&h, &token] { token = h.auth().tokenForAPI(); });
  // All writes must be finished before the results are read.
  for (auto& caller : callers) caller.join();
  for (const auto& token : tokens) EXPECT_EQ(token, "at-2");
  // The callers that waited have to use the renewed token. Had each of the 16 renewed for itself,
  // later tokens than at-2 would turn up and this count would be higher.
  EXPECT_EQ(h.platform.count("POST", tokenPath, "grant_type=refresh_token"), 1);
}

TEST(AuthServicePresence, OfflineBecomesOnlineOncePerSession) {
  struct Case {
    std::string status;
    int updates;
  };
  // Blanks and case are ignored when looking for "offline". Other states are the user's own choice
  // and are not overwritten, and "online" needs no update.
  const Case cases[] = {{" Offline ", 1}, {"OFFLINE", 1}, {"offline", 1},
                        {"invisible", 0}, {"busy", 0},    {"online", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    AuthHarness h;
    h.platform.configure([&](auto& config) { config.presence = c.status; });
    signIn(h);
    h.advance(870s);
    ASSERT_TRUE(h.auth().Refresh());
    // The renewal belongs to the same session, so it does not read the presence again; otherwise a
    // user who went offline later would be set back to online.
    EXPECT_EQ(h.platform.count("GET", presencePath), 1);
    EXPECT_EQ(h.platform.count("PATCH", presencePath, R"({"status":"online"})"), c.updates);
  }
}

TEST(AuthServicePresence, FailingPresenceCallsDoNotFailTheSignInAndAreRetried) {
  AuthHarness h;
  h.platform.configure([](auto& c) { c.presenceStatus = 500; });
  signIn(h);
  h.platform.configure([](auto& c) { c.presenceStatus = 200; });
  h.advance(870s);
  ASSERT_TRUE(h.auth().Refresh());
  // One read failed during the sign-in and one was made at the renewal. A failed attempt therefore
  // does not count as the session's single presence check.
  EXPECT_EQ(h.platform.count("GET", presencePath), 2);
  EXPECT_EQ(h.platform.count("PATCH", presencePath, R"({"status":"online"})"), 1);
}

TEST(AuthServiceLogout, EndsTheSessionWhateverFails) {
  struct Case {
    const char* name;
    std::function<void(AuthHarness&)> arrange;
    std::string error;  // empty: success
  };
  // Each case keeps the failures of the one before and adds another, so the expected text shows
  // the precedence: a marker that cannot be written outweighs a failed delete, which outweighs a
  // failed revocation.
  const Case cases[] = {
      {"all works", [](AuthHarness&) {}, ""},
      {"revocation fails",
       [](AuthHarness& h) { h.platform.configure([](auto& c) { c.revokeStatus = 500; }); },
       "REVOKE_FAILED: nein"},
      {"delete fails before revocation",
       [](AuthHarness& h) {
         h.platform.configure([](auto& c) { c.revokeStatus = 500; });
         h.store->failDelete("keyring locked");
       },
       "SECURE_STORAGE_DELETE_FAILED: keyring locked"},
      {"marker fails before all",
       [](AuthHarness& h) {
         h.platform.configure([](auto& c) { c.revokeStatus = 500; });
         h.store->failDelete("keyring locked");
         h.marker->failMark("disk full");
       },
       "FORCE_REAUTH_STATE_FAILED: disk full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AuthHarness h;
    signIn(h);
    // The failures are set up only after the sign-in, which needs a working platform and store.
    c.arrange(h);
    const Status out = h.auth().Logout();
    // A successful Status has no error to read, so success is turned into the empty text used in
    // the table.
    EXPECT_EQ(out ? std::string() : out.error().text(), c.error);
    EXPECT_FALSE(h.auth().Current().Authenticated);
    EXPECT_EQ(h.platform.count("PATCH", presencePath, R"({"status":"offline"})"), 1);
    // Going offline and revoking are attempted in every case, so a local failure does not keep the
    // platform from ending the session.
    EXPECT_EQ(h.platform.count("POST", revokePath, "token=rt-1"), 1);
    EXPECT_EQ(h.auth().tokenForAPI().error().text(), "AUTH_REQUIRED");
  }
}

TEST(AuthServiceLogout, RevocationFailureStillMarksAndDeletes) {
  AuthHarness h;
  signIn(h);
  h.platform.configure([](auto& c) { c.revokeStatus = 503; });
  const Status out = h.auth().Logout();
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().text(), "REVOKE_FAILED: nein");
  // The marker and the deletion matter most when the revocation fails: the token may still be
  // valid on the platform, and this device must not pick it up again.
  EXPECT_TRUE(h.marker->marked());
  EXPECT_EQ(h.store->token(), std::nullopt);
}

TEST(AuthServiceShutdown, SetsPresenceOfflineOnlyWithASession) {
  AuthHarness signedOut;
  EXPECT_TRUE(signedOut.auth().ServiceShutdown());
  // Without a session there is no token to authorise a presence update, so shutting down sends
  // nothing.
  EXPECT_TRUE(signedOut.platform.requests().empty());

  AuthHarness h;
  signIn(h);
  EXPECT_TRUE(h.auth().ServiceShutdown());
  EXPECT_EQ(h.platform.count("PATCH", presencePath, R"({"status":"offline"})"), 1);
  // Closing the program is not a sign-out: the stored token stays, so that Restore can use it at
  // the next start.
  EXPECT_EQ(h.store->token(), "rt-1");
}

TEST(AuthServiceNames, DeviceNameAndSignedOutSnapshot) {
  const std::string suffix =
      " · " + std::string(build::operatingSystemID) + "/" + std::string(build::architectureID);
  EXPECT_EQ(deviceName(""), "Tavonix · Desktop" + suffix);
  EXPECT_EQ(deviceName(" \t"), "Tavonix · Desktop" + suffix);
  // A host name is tested for being blank but otherwise used as it is, so the trailing blank of
  // "kiste " remains in front of the separator.
  EXPECT_EQ(deviceName("kiste "), "Tavonix · kiste " + suffix);
  // Pins the written form of the suffix, because the comparisons above build it from the same
  // constants and would not notice a change.
  EXPECT_EQ(suffix, " · linux/amd64");
  EXPECT_EQ(json::encode(models::AuthSnapshot{}), R"({"authenticated":false})");
}

}  // namespace
}  // namespace tavonix::services
