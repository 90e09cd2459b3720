/*
 * Obtains, renews and ends the user's session with the OAuth authorisation-code flow and PKCE.
 * Login gets a code through the browser and trades it for tokens, refreshFromStore uses the stored
 * refresh token instead, and both finish by checking the identity and installing the session. The
 * refresh token lives in the credential store; the access token, its expiry and the profile stay
 * in memory under mu_. refreshMu_ lets one renewal run at a time, while loginMu_, forceMu_ and
 * presenceMu_ guard the pending URL, the re-authentication flag and the presence flag.
 */
#include "services/auth_service.hpp"

#include <algorithm>
#include <utility>

#include "api/api_error.hpp"
#include "core/base64.hpp"
#include "core/random.hpp"
#include "core/sha256.hpp"
#include "core/text.hpp"
#include "core/time.hpp"
#include "platform/system_info.hpp"
#include "services/auth_callback.hpp"
#include "tavonix/build_config.hpp"

namespace tavonix::services {

namespace {

using namespace std::chrono_literals;

// An access token counts as usable only while more than this remains.
constexpr auto renewalMargin = 60s;

// For steps that have no caller's context to inherit from: renewal, revocation at sign-out and the
// offline report.
Context deadline(std::chrono::milliseconds limit) {
  return Context::background().withTimeout(limit);
}

// Independent of the locale; bytes outside A-Z and a-z must match exactly.
bool equalsIgnoringASCIICase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, {}, lower, lower);
}

// 32 random bytes as unpadded URL-safe Base64 (43 characters).
Result<std::string> randomToken() {
  auto bytes = randomBytes(32);
  if (!bytes) return failWrapped("secure random", bytes.error());
  return encodeBase64URL(*bytes);
}

// The PKCE S256 challenge. The raw 32-byte digest is encoded, not its hex form. The browser URL
// carries only this value; the verifier itself follows in the code exchange.
std::string codeChallenge(std::string_view verifier) {
  const Sha256Digest digest = sha256(verifier);
  return encodeBase64URL(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

}  // namespace

AuthDependencies defaultAuthDependencies() {
  return AuthDependencies{
      .sso = api::SSOClient(),
      .customer = api::CustomerClient(),
      .store = std::make_shared<security::KeyringRefreshTokenStore>(),
      .reauthMark =
          std::make_shared<security::FileReauthMarkerStore>(security::NewReauthMarkerStore(build::appName)),
      .openURI = platform::systemUriOpener(),
  };
}

// A blank host becomes "Desktop", any other is used untrimmed. Host "studio" with build
// identifiers "linux" and "amd64" gives "Tavonix · studio · linux/amd64".
std::string deviceName(std::string_view host) {
  const std::string shown = trimSpace(host).empty() ? std::string("Desktop") : std::string(host);
  return "Tavonix · " + shown + " · " + std::string(build::operatingSystemID) + "/" +
         std::string(build::architectureID);
}

AuthService::AuthService(AuthDependencies dependencies) : deps_(std::move(dependencies)) {}

AuthService NewAuthService() {
  return AuthService(defaultAuthDependencies());
}

// The listener has to be open before the URL is built, because its port is part of redirectURI.
// The exchange must repeat that same redirectURI and present the verifier behind the challenge.
Result<models::AuthSnapshot> AuthService::Login(const Context& ctx) {
  auto verifier = randomToken();
  if (!verifier) return fail(verifier.error());
  auto state = randomToken();
  if (!state) return fail(state.error());
  const std::string challenge = codeChallenge(*verifier);

  auto listener =
      CallbackListener::open(*state, {deps_.timings.listenerReadHeader, deps_.timings.listenerShutdownGrace});
  if (!listener) return failWrapped("LOOPBACK_LISTENER_FAILED", listener.error());
  const std::string redirectURI = (*listener)->redirectURI();

  const std::string device = deviceName(platform::hostName());
  // Read once and kept: the same answer decides whether the page prompts and whether the marker is
  // cleared at the end. A sign-in that did not prompt thus leaves a marker set in the meantime
  // alone.
  const bool promptLogin = forceReauthPending();
  auto code = awaitBrowser(ctx, **listener,
                           deps_.sso.AuthorizationURL(redirectURI, challenge, *state, device, promptLogin));
  if (!code) return fail(code.error());

  // Starts after the browser wait, so the time the user takes does not count against the network
  // calls.
  const Context exchange = ctx.withTimeout(deps_.timings.signInDeadline);
  auto tokens = deps_.sso.ExchangeCode(exchange, *code, redirectURI, *verifier, device);
  if (!tokens) return fail(tokens.error());
  if (tokens->RefreshToken.empty()) {
    return fail("INVALID_TOKEN_RESPONSE: offline_access did not return a refresh token");
  }
  if (auto stored = deps_.store->Set(tokens->RefreshToken); !stored) {
    // A token that cannot be kept is withdrawn. The outcome is ignored because the storage error
    // is the one to report.
    static_cast<void>(deps_.sso.Revoke(exchange, tokens->RefreshToken));
    return failWrapped("SECURE_STORAGE_UNAVAILABLE", stored.error());
  }
  auto snapshot = finish(exchange, *tokens);
  if (!snapshot) return snapshot;
  // Comes after finish, so a sign-in that fails on the way keeps the marker and the next one
  // prompts again.
  if (promptLogin) clearForceReauth();
  return snapshot;
}

Status AuthService::ReopenLoginURL() {
  std::string url;
  {
    const std::lock_guard lock(loginMu_);
    // Copied so that the opener runs without loginMu_ held.
    url = pendingLoginURL_;
  }
  if (url.empty()) return fail("SSO_LOGIN_NOT_PENDING");
  return deps_.openURI(url);
}

Result<std::string> AuthService::awaitBrowser(const Context& ctx, const CallbackListener& listener,
                                              const std::string& url) {
  if (deps_.events != nullptr) deps_.events->Emit(loginURLEvent, json::Value(json::Object{{"url", url}}));
  const auto waitUntil = std::chrono::steady_clock::now() + deps_.timings.browserWait;
  {
    const std::lock_guard lock(loginMu_);
    pendingLoginURL_ = url;
  }
  // The timeout is the default answer. An opener failure, the callback or the end of ctx replaces
  // it; if only the deadline passed, it stands.
  Result<std::string> code = fail("SSO_LOGIN_TIMEOUT");
  if (auto opened = deps_.openURI(url); !opened) {
    code = fail(opened.error());
  } else if (auto callback = listener.wait(ctx, waitUntil)) {
    code = *callback;
  } else if (auto ended = ctx.err()) {
    code = fail(*ended);
  }
  const std::lock_guard lock(loginMu_);
  // An overlapping Login may have put its own URL here, and that one must stay available to
  // ReopenLoginURL.
  if (pendingLoginURL_ == url) pendingLoginURL_.clear();
  return code;
}

Result<models::AuthSnapshot> AuthService::Restore() {
  return refreshFromStore();
}

Result<models::AuthSnapshot> AuthService::Refresh() {
  return refreshFromStore();
}

// The offline report comes first because it needs an access token, and once the marker is set
// refreshFromStore no longer renews one. The refresh token is read for revocation before it is
// deleted. A failing step does not stop the later ones, so the session in memory is cleared even
// without a network; the errors are then reported in the order marker, deletion, revocation.
Status AuthService::Logout() {
  presenceOffline();
  const Status marked = markForceReauth();
  Status revoked;
  if (auto stored = deps_.store->Get(); stored) {
    revoked = deps_.sso.Revoke(deadline(deps_.timings.revokeDeadline), *stored);
  }
  const Status deleted = deps_.store->Delete();
  clearSession(false);
  if (!marked) return failWrapped("FORCE_REAUTH_STATE_FAILED", marked.error());
  if (!deleted) return failWrapped("SECURE_STORAGE_DELETE_FAILED", deleted.error());
  return revoked;
}

models::AuthSnapshot AuthService::Current() const {
  const std::shared_lock lock(mu_);
  return snapshotLocked();
}

Status AuthService::ServiceShutdown() {
  // The session and the stored token are left in place, so a later start can restore them.
  presenceOffline();
  return {};
}

Result<std::string> AuthService::tokenForAPI() {
  {
    const std::shared_lock lock(mu_);
    if (usable(accessToken_, expiresAt_)) return accessToken_;
  }
  if (auto refreshed = refreshFromStore(); !refreshed) return fail(refreshed.error());
  const std::shared_lock lock(mu_);
  // A refresh can succeed and still mean signed out, so the session is read again. The 60 s margin
  // is not applied here: a new token with a lifetime of only 30 s is handed out while it lasts.
  if (accessToken_.empty() || deps_.now() > expiresAt_) return fail("AUTH_REQUIRED");
  return accessToken_;
}

TokenSource AuthService::tokenSource() {
  // Captures this, so the service must outlive the callable.
  return [this] { return tokenForAPI(); };
}

// Signed out is a normal result here, returned as a snapshot: a set marker, an empty store and a
// refusal by the platform all end that way.
Result<models::AuthSnapshot> AuthService::refreshFromStore() {
  // Callers that find the token due at once queue here; all but the first
  // find a usable token below and make no request.
  const std::lock_guard refreshing(refreshMu_);
  // Comes before the look at the token in memory, because the marker must win over a token that is
  // still good.
  if (forceReauthPending()) {
    static_cast<void>(deps_.store->Delete());
    // A session held here was ended by a sign-out elsewhere.
    clearSession(sessionHeldOrLost());
    return Current();
  }
  {
    const std::shared_lock lock(mu_);
    if (profile_ && usable(accessToken_, expiresAt_)) return snapshotLocked();
  }
  auto stored = deps_.store->Get();
  if (!stored) {
    // Another error does not tell whether a token exists, so the session in memory is left as it
    // is.
    if (!stored.error().same(security::secureCredentialNotFound())) {
      return failWrapped("SECURE_STORAGE_UNAVAILABLE", stored.error());
    }
    clearSession(sessionHeldOrLost());
    return Current();
  }
  const Context ctx = deadline(deps_.timings.refreshDeadline);
  auto tokens = deps_.sso.Refresh(ctx, *stored);
  if (!tokens) {
    // With these codes the platform has refused the token itself, so it is deleted and the session
    // counts as lost. Other failures, such as a timeout, keep it for another try.
    if (!api::IsAPIErrorCode(tokens.error(), {"INVALID_GRANT", "REFRESH_TOKEN_REPLAY", "OAUTH_TOKEN_INVALID",
                                              "AUTH_REQUIRED"})) {
      return fail(tokens.error());
    }
    static_cast<void>(deps_.store->Delete());
    clearSession(true);
    return Current();
  }
  if (tokens->RefreshToken.empty()) {
    return fail("INVALID_TOKEN_RESPONSE: refresh response did not rotate refresh token");
  }
  // Stored before finish makes its calls: if one of them fails, the next renewal already has the
  // rotated token.
  if (auto saved = deps_.store->Set(tokens->RefreshToken); !saved) {
    clearSession(false);
    return failWrapped("SECURE_STORAGE_UNAVAILABLE", saved.error());
  }
  return finish(ctx, *tokens);
}

// The requests run without mu_, so Current() does not wait for the network. The new session is
// installed only after both lookups have succeeded and agree.
Result<models::AuthSnapshot> AuthService::finish(const Context& ctx, const models::TokenResponse& tokens) {
  auto identity = deps_.sso.UserInfo(ctx, tokens.AccessToken);
  if (!identity) return fail(identity.error());
  auto profile = deps_.customer.AccountProfile(ctx, tokens.AccessToken);
  if (!profile) return fail(profile.error());
  // The blank tests are needed because two empty IDs would compare equal.
  if (trimSpace(identity->ID).empty() || trimSpace(profile->ID).empty() || identity->ID != profile->ID) {
    static_cast<void>(deps_.sso.Revoke(ctx, tokens.RefreshToken));
    static_cast<void>(deps_.store->Delete());
    clearSession(false);
    return fail("IDENTITY_PROFILE_MISMATCH");
  }
  activatePresence(ctx, tokens.AccessToken);
  // A lifetime beyond ten years is a broken answer; clamped so the sum cannot overflow.
  constexpr std::int64_t maxLifetime = 10LL * 365 * 24 * 3600;
  // An ExpiresIn of 3600 ends an hour from now; a negative one lies in the past, so the snapshot
  // returned below shows signed out.
  const TimePoint expiresAt = deps_.now() + std::chrono::seconds(std::clamp<std::int64_t>(
                                                tokens.ExpiresIn, -maxLifetime, maxLifetime));
  const std::unique_lock lock(mu_);
  accessToken_ = tokens.AccessToken;
  expiresAt_ = expiresAt;
  profile_ = std::move(*profile);
  sessionLost_ = false;
  return snapshotLocked();
}

// Changes only "offline" to "online"; another status is left alone. The mutex is held across the
// requests so that two callers cannot both do this. A failure leaves the flag unset for the next
// finish to retry and does not fail the sign-in.
void AuthService::activatePresence(const Context& ctx, const std::string& accessToken) {
  const std::lock_guard lock(presenceMu_);
  if (presenceActivated_) return;
  auto presence = deps_.customer.PresenceMe(ctx, accessToken);
  if (!presence) return;
  if (equalsIgnoringASCIICase(trimSpace(presence->Status), "offline") &&
      !deps_.customer.SetPresenceStatus(ctx, accessToken, "online")) {
    return;
  }
  presenceActivated_ = true;
}

void AuthService::presenceOffline() {
  auto token = tokenForAPI();
  if (!token) return;
  static_cast<void>(
      deps_.customer.SetPresenceStatus(deadline(deps_.timings.presenceOfflineDeadline), *token, "offline"));
  // Locked only after tokenForAPI has returned: a renewal inside it reaches activatePresence,
  // which takes the same mutex, and holding it earlier would deadlock.
  const std::lock_guard lock(presenceMu_);
  presenceActivated_ = false;
}

bool AuthService::forceReauthPending() {
  {
    const std::shared_lock lock(forceMu_);
    // Only true is remembered. A false answer is looked up again on the next call, so a marker
    // written by another process is noticed.
    if (forceReauth_) return true;
  }
  auto pending = deps_.reauthMark->Pending();
  // A marker that cannot be examined counts as set, but is not remembered.
  if (!pending) return true;
  if (!*pending) return false;
  const std::unique_lock lock(forceMu_);
  forceReauth_ = true;
  return true;
}

Status AuthService::markForceReauth() {
  {
    const std::unique_lock lock(forceMu_);
    // Set before the file is written, so this process prompts even when Mark fails.
    forceReauth_ = true;
  }
  return deps_.reauthMark->Mark();
}

void AuthService::clearForceReauth() {
  // The file goes first: if it cannot be removed, the flag in memory stays set as well and the two
  // agree.
  if (!deps_.reauthMark->Clear()) return;
  const std::unique_lock lock(forceMu_);
  forceReauth_ = false;
}

// lost tells a session that ended by itself from one the user ended. mu_ is released before
// presenceMu_ is taken, so the two are not held together.
void AuthService::clearSession(bool lost) {
  {
    const std::unique_lock lock(mu_);
    accessToken_.clear();
    expiresAt_ = {};
    profile_.reset();
    sessionLost_ = lost;
  }
  const std::lock_guard lock(presenceMu_);
  presenceActivated_ = false;
}

bool AuthService::sessionHeldOrLost() const {
  const std::shared_lock lock(mu_);
  // sessionLost_ is included so that a repeated call keeps the notice: by then the token is
  // already cleared and would give false.
  return !accessToken_.empty() || sessionLost_;
}

bool AuthService::usable(const std::string& token, TimePoint expiresAt) const {
  // With 61 s left a token is usable, with exactly 60 s it is due.
  return !token.empty() && expiresAt - deps_.now() > renewalMargin;
}

// The caller must hold mu_, shared or exclusive. No margin applies: with 30 s left the snapshot
// still shows signed in, while tokenForAPI already renews.
models::AuthSnapshot AuthService::snapshotLocked() const {
  if (accessToken_.empty() || !profile_ || deps_.now() > expiresAt_) {
    models::AuthSnapshot signedOut;
    if (sessionLost_) signedOut.SessionLost = true;
    return signedOut;
  }
  return {true, profile_, formatRFC3339UTC(expiresAt_), std::nullopt};
}

}  // namespace tavonix::services
