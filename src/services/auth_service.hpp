#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>

#include "api/customer_client.hpp"
#include "api/sso_client.hpp"
#include "bridge/event_sink.hpp"
#include "core/context.hpp"
#include "core/error.hpp"
#include "models/session.hpp"
#include "platform/uri_opener.hpp"
#include "security/reauth_marker.hpp"
#include "security/refresh_store.hpp"
#include "services/preamble.hpp"

namespace tavonix::services {

class CallbackListener;

// The waits and deadlines of the session; tests shorten them.
struct AuthTimings {
  // From asking the browser to open until the callback must have arrived.
  std::chrono::milliseconds browserWait = std::chrono::seconds(120);
  // Code exchange and what follows it; a refresh and what follows it.
  std::chrono::milliseconds signInDeadline = std::chrono::seconds(25);
  std::chrono::milliseconds refreshDeadline = std::chrono::seconds(25);
  std::chrono::milliseconds revokeDeadline = std::chrono::seconds(15);
  std::chrono::milliseconds presenceOfflineDeadline = std::chrono::seconds(5);
  std::chrono::milliseconds listenerReadHeader = std::chrono::seconds(5);
  std::chrono::milliseconds listenerShutdownGrace = std::chrono::seconds(1);
};

// Everything the session service talks to.
struct AuthDependencies {
  api::SSOClient sso;
  api::CustomerClient customer;
  std::shared_ptr<security::RefreshTokenStore> store;
  std::shared_ptr<security::ReauthMarkerStore> reauthMark;
  platform::UriOpener openURI;
  // The wall clock that access-token expiry is measured against.
  std::function<std::chrono::system_clock::time_point()> now = [] {
    return std::chrono::system_clock::now();
  };
  AuthTimings timings{};
  // Receives the sign-in address right before the browser is asked to open
  // it, so the sign-in window can offer it again; none when null.
  bridge::EventSink* events = nullptr;
};

// The event that carries the sign-in address: {"url": "<authorize URL>"}.
inline constexpr std::string_view loginURLEvent = "tavonix:auth:login-url";

// The real collaborators: sign-in service and customer API at the build's
// base URLs, the credential store, the re-auth marker of the application and
// the system's URI handler. Does no input or output.
AuthDependencies defaultAuthDependencies();

// "Tavonix · <host> · <os>/<arch>"; "Desktop" stands in for a blank host name.
std::string deviceName(std::string_view host);

// The user's session: sign-in through the system browser with PKCE and a
// loopback callback, the access token, its expiry and the profile in memory,
// the refresh token in the credential store, renewal, sign-out. Safe for
// concurrent calls. Lock order: refreshMu_, then presenceMu_; mu_, forceMu_
// and loginMu_ are innermost and never held across input or output.
class AuthService {
 public:
  explicit AuthService(AuthDependencies dependencies);
  AuthService(const AuthService&) = delete;
  AuthService& operator=(const AuthService&) = delete;

  // Interactive sign-in through the system browser. A failure leaves the
  // session as it was. Ending ctx abandons it at once: the wait for the
  // browser ends, the loopback port closes and ctx's error is returned.
  Result<models::AuthSnapshot> Login(const Context& ctx = Context::background());
  // Opens the address of the sign-in that waits for the browser once more;
  // "SSO_LOGIN_NOT_PENDING" when none waits.
  Status ReopenLoginURL();
  // Resume at start: the held session while it is usable, else a renewal
  // from the stored refresh token. Refresh does the same.
  Result<models::AuthSnapshot> Restore();
  Result<models::AuthSnapshot> Refresh();
  // Sign-out: presence offline, re-auth marker, revocation, stored token
  // deleted. The in-memory session is gone whatever is returned.
  Status Logout();
  // The in-memory state.
  models::AuthSnapshot Current() const;
  // Presence "offline" on quit, best effort; never fails.
  Status ServiceShutdown();

  // A usable access token (renewed when 60 seconds or less remain), or
  // "AUTH_REQUIRED" when there is no session.
  Result<std::string> tokenForAPI();
  // tokenForAPI for the domain services.
  TokenSource tokenSource();

 private:
  using TimePoint = std::chrono::system_clock::time_point;

  Result<std::string> awaitBrowser(const Context& ctx, const CallbackListener& listener,
                                   const std::string& url);
  Result<models::AuthSnapshot> refreshFromStore();
  Result<models::AuthSnapshot> finish(const Context& ctx, const models::TokenResponse& tokens);
  void activatePresence(const Context& ctx, const std::string& accessToken);
  void presenceOffline();
  bool forceReauthPending();
  Status markForceReauth();
  void clearForceReauth();
  // lost: the signed-out snapshot reports that a session ended because it
  // was no longer valid, until the next sign-in or sign-out.
  void clearSession(bool lost);
  // A session is held, or one was lost and not yet replaced.
  bool sessionHeldOrLost() const;
  bool usable(const std::string& token, TimePoint expiresAt) const;
  // Caller holds mu_.
  models::AuthSnapshot snapshotLocked() const;

  AuthDependencies deps_;

  std::shared_mutex forceMu_;
  bool forceReauth_ = false;
  std::mutex refreshMu_;
  std::mutex presenceMu_;
  bool presenceActivated_ = false;
  mutable std::shared_mutex mu_;
  std::string accessToken_;
  TimePoint expiresAt_{};
  std::optional<models::AccountProfile> profile_;
  bool sessionLost_ = false;
  // The address of the sign-in that waits for the browser; empty when none.
  std::mutex loginMu_;
  std::string pendingLoginURL_;
};

// The service with the real collaborators.
AuthService NewAuthService();

}  // namespace tavonix::services
