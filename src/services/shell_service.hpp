#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>

#include "core/error.hpp"
#include "platform/system_info.hpp"
#include "platform/uri_opener.hpp"
#include "shell/window.hpp"

namespace tavonix::services {

// The bound service through which the front end and the tray arrange the three
// windows and reach the outside world. Login mode shows only the sign-in
// window "auth"; authenticated mode shows the compact "friends" window; the
// large "overview" window is only ever shown on request.
class ShellService {
 public:
  static constexpr std::int64_t modeNone = 0;
  static constexpr std::int64_t modeAuthenticated = 1;
  static constexpr std::int64_t modeLogin = 2;

  // Runs one arrangement of the windows as a whole. Callers come from any
  // thread (the pages' calls, the tray, the notifications), and one's Hide
  // between another's Show and Focus would bring a window up before its page
  // is ready. The desktop runs every arrangement on its UI thread; by
  // default a lock keeps them apart.
  using Arranger = std::function<void(const std::function<void()>&)>;

  // Any window may be null: its steps are skipped. The windows must outlive
  // the service.
  ShellService(shell::Window* overview, shell::Window* friends, shell::Window* auth,
               platform::UriOpener openURI = platform::systemUriOpener(), Arranger arrange = {});

  // Hides "friends" and "overview" and shows "auth" at 620 × 700, centred and
  // focused; its page is reloaded first when leaving authenticated mode.
  void EnterLoginMode();
  // Hides "auth" and shows and focuses "friends"; coming from login mode both
  // "overview" and "friends" are hidden and reloaded first.
  void EnterAuthenticatedMode();
  // Shows and focuses "overview"; outside authenticated mode the sign-in
  // window instead, as in login mode but without reloading it.
  void OpenOverview();
  // As OpenOverview, with "friends".
  void OpenFriends();
  Status OpenGameserverShop();
  Status OpenGamescomWebsite();
  models::SystemInfo GetSystemInfo() const;

  std::int64_t mode() const;

 private:
  struct Windows {
    shell::Window* overview;
    shell::Window* friends;
    shell::Window* auth;
  };

  // The mode and the windows, copied under the lock.
  std::pair<std::int64_t, Windows> current() const;
  // Sets the mode under the lock; the previous mode and the windows.
  std::pair<std::int64_t, Windows> switchMode(std::int64_t next);
  // Shows target in authenticated mode, the sign-in window otherwise.
  void openWindow(shell::Window* Windows::*target);

  mutable std::mutex mu_;  // guards mode_ and the window references
  shell::Window* overview_;
  shell::Window* friends_;
  shell::Window* auth_;
  std::int64_t mode_ = modeNone;
  const platform::UriOpener openURI_;
  std::mutex arrangeMu_;  // the default arranger's
  const Arranger arrange_;
};

}  // namespace tavonix::services
