/*
 * Scripts both ends of a sign-in so that a real AuthService can run against local fakes.
 * AuthHarness builds the service on demand and hands it the browser's opener; when the service
 * opens a URI, StandInBrowser takes the redirect address and state from it and requests the
 * callback pages itself. Calls to the platform's URL reach FakePlatform::serve, which picks an
 * answer by path from a Config that tests may change between requests. Each fake guards its own
 * state with a mutex, since requests arrive on server threads.
 */
#include "support/auth_harness.hpp"

#include <thread>
#include <utility>

namespace tavonix::services {

namespace {

// Number 2 gives "at-2" and "rt-2". Without a refresh token the key is left out altogether, not
// sent empty.
std::string tokenAnswer(int number, bool withRefreshToken, std::int64_t expiresIn) {
  std::string body = R"({"token_type":"Bearer","access_token":"at-)" + std::to_string(number) +
                     R"(","expires_in":)" + std::to_string(expiresIn);
  if (withRefreshToken) body += R"(,"refresh_token":"rt-)" + std::to_string(number) + R"(")";
  return body + R"(,"scope":"identity offline_access"})";
}

std::string envelope(std::string_view code) {
  return R"({"error":{"code":")" + std::string(code) + R"(","message":"nein","request_id":"req-1"}})";
}

}  // namespace

// The callback runs with the lock held, so it must not call configure again. A request already
// being answered keeps the settings it started with.
void FakePlatform::configure(const std::function<void(Config&)>& change) {
  const std::lock_guard lock(mu_);
  change(config_);
}

// An empty body text matches every request, because find returns 0 for it. The path is compared
// without its query.
int FakePlatform::count(std::string_view method, std::string_view path, std::string_view body) const {
  int n = 0;
  for (const testing::RecordedRequest& request : server_.requests()) {
    if (request.method == method && request.path == path && request.body.find(body) != std::string::npos) ++n;
  }
  return n;
}

void FakePlatform::serve(const testing::RecordedRequest& request, httplib::Response& response) {
  // Working on a copy keeps the lock free during the token delay, so tests can reconfigure and
  // other requests can be answered meanwhile.
  Config config;
  {
    const std::lock_guard lock(mu_);
    config = config_;
  }
  const auto json = [&](int status, const std::string& body) {
    response.status = status;
    response.set_content(body, "application/json");
  };
  if (request.path == "/api/v1/auth/sso/token") {
    // The delay precedes the status check, so failing answers are slow too.
    std::this_thread::sleep_for(config.tokenDelay);
    if (config.tokenStatus != 200) {
      response.status = config.tokenStatus;
      if (!config.tokenErrorCode.empty()) json(config.tokenStatus, envelope(config.tokenErrorCode));
      return;
    }
    int number = 0;
    {
      const std::lock_guard lock(mu_);
      // Only successful answers take a number; after two failures the first success is still
      // "at-1".
      number = ++issued_;
    }
    json(200, tokenAnswer(number, config.withRefreshToken, config.expiresIn));
  } else if (request.path == "/api/v1/auth/sso/revoke") {
    response.status = config.revokeStatus;
    if (config.revokeStatus != 204) json(config.revokeStatus, envelope("REVOKE_FAILED"));
  } else if (request.path == "/api/v1/auth/sso/userinfo") {
    json(200, R"({"id":")" + config.userID + R"(","email":"lena@demo.halvenkor.de"})");
  } else if (request.path == "/api/v1/account/profile") {
    json(200, R"({"profile":{"id":")" + config.profileID +
                  R"(","email":"lena@demo.halvenkor.de","display_name":"Lena Hoffmann"}})");
  } else if (request.path == "/api/v1/presence/me") {
    if (config.presenceStatus != 200) {
      json(config.presenceStatus, envelope("PRESENCE_UNAVAILABLE"));
    } else if (request.method == "GET") {
      // Only GET reflects the configured presence; other methods get "online" whatever it is.
      json(200, R"({"presence":{"user_id":"usr_lena","status":")" + config.presence + R"("}})");
    } else {
      json(200, R"({"presence":{"user_id":"usr_lena","status":"online"}})");
    }
  } else {
    response.status = 404;
  }
}

void StandInBrowser::visit(std::vector<std::string> visits) {
  const std::lock_guard lock(mu_);
  visits_ = std::move(visits);
}

void StandInBrowser::failWith(std::string error) {
  const std::lock_guard lock(mu_);
  failure_ = std::move(error);
}

platform::UriOpener StandInBrowser::opener() {
  // The returned function holds a pointer to this browser and must not outlive it.
  return [this](std::string_view uri) { return open(uri); };
}

std::vector<std::string> StandInBrowser::opened() const {
  const std::lock_guard lock(mu_);
  return opened_;
}

std::vector<testing::Page> StandInBrowser::pages() const {
  const std::lock_guard lock(mu_);
  return pages_;
}

Status StandInBrowser::open(std::string_view uri) {
  std::vector<std::string> visits;
  {
    const std::lock_guard lock(mu_);
    // Recorded before the failure check, so opened() also lists URIs whose opening failed.
    opened_.emplace_back(uri);
    if (!failure_.empty()) return fail(failure_);
    visits = visits_;
  }
  const std::string redirect = testing::queryParameter(uri, "redirect_uri").value_or("");
  const std::string origin = redirect.substr(0, redirect.rfind("/callback"));
  const std::string state = testing::queryParameter(uri, "state").value_or("");
  for (std::string visit : visits) {
    // 7 is the length of "{state}", and only its first occurrence is replaced. A visit without it
    // goes out as written, which lets a test send a wrong state or none.
    if (const auto at = visit.find("{state}"); at != std::string::npos) visit.replace(at, 7, state);
    // The request is made without the lock and before open returns, so the callback listener must
    // already be running when the opener is called.
    testing::Page page = testing::browse(origin + visit);
    const std::lock_guard lock(mu_);
    pages_.push_back(std::move(page));
  }
  return {};
}

AuthService& AuthHarness::auth() {
  // Construction waits for the first call, so a test can adjust timings beforehand; later calls
  // return the same service.
  if (!service_) {
    service_ = std::make_unique<AuthService>(AuthDependencies{
        .sso = api::SSOClient(platform.url()),
        .customer = api::CustomerClient(platform.url()),
        .store = store,
        .reauthMark = marker,
        .openURI = browser.opener(),
        .now =
            [this] {
              // The offset is read at each call, so advance() also affects a service that already
              // exists.
              return std::chrono::system_clock::now() + std::chrono::seconds(clockOffsetSeconds.load());
            },
        .timings = timings,
        .events = &events,
    });
  }
  return *service_;
}

}  // namespace tavonix::services
