#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "services/auth_service.hpp"
#include "support/fake_server.hpp"
#include "support/recording_events.hpp"
#include "support/session_fakes.hpp"

namespace tavonix::services {

// The sign-in service and the customer API as one fake, with the answers the
// session service needs. Tokens are numbered: "at-1"/"rt-1" for the first
// token answer, and so on.
class FakePlatform {
 public:
  struct Config {
    int tokenStatus = 200;
    std::string tokenErrorCode;  // envelope code of a failing token answer; none when empty
    bool withRefreshToken = true;
    std::int64_t expiresIn = 900;
    std::chrono::milliseconds tokenDelay{0};
    int revokeStatus = 204;
    std::string userID = "usr_lena";
    std::string profileID = "usr_lena";
    std::string presence = "offline";
    int presenceStatus = 200;
  };

  void configure(const std::function<void(Config&)>& change);
  std::string url() const { return server_.url(); }
  std::vector<testing::RecordedRequest> requests() const { return server_.requests(); }
  // Requests with the method and path whose body contains the text.
  int count(std::string_view method, std::string_view path, std::string_view body = "") const;

 private:
  void serve(const testing::RecordedRequest& request, httplib::Response& response);

  mutable std::mutex mu_;
  Config config_;
  int issued_ = 0;
  testing::FakeServer server_{[this](const testing::RecordedRequest& request, httplib::Response& response) {
    serve(request, response);
  }};
};

// Plays the system browser: remembers every URL it is asked to open, then
// requests each visit (path and query, "{state}" replaced by the sign-in's
// state) at the redirect URI's origin and keeps the pages.
class StandInBrowser {
 public:
  void visit(std::vector<std::string> visits);
  void failWith(std::string error);
  platform::UriOpener opener();

  std::vector<std::string> opened() const;
  std::vector<testing::Page> pages() const;

 private:
  Status open(std::string_view uri);

  mutable std::mutex mu_;
  std::vector<std::string> visits_{"/callback?code=c1&state={state}"};
  std::string failure_;
  std::vector<std::string> opened_;
  std::vector<testing::Page> pages_;
};

// One session service over fresh fakes, with a wall clock the test moves.
struct AuthHarness {
  FakePlatform platform;
  std::shared_ptr<testing::MemoryTokenStore> store = std::make_shared<testing::MemoryTokenStore>();
  std::shared_ptr<testing::MemoryMarkerStore> marker = std::make_shared<testing::MemoryMarkerStore>();
  StandInBrowser browser;
  testing::RecordingEvents events;
  std::atomic<std::int64_t> clockOffsetSeconds{0};
  AuthTimings timings{};

  AuthService& auth();
  void advance(std::chrono::seconds by) { clockOffsetSeconds += by.count(); }

 private:
  std::unique_ptr<AuthService> service_;
};

}  // namespace tavonix::services
