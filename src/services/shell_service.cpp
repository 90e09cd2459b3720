#include "services/shell_service.hpp"

#include <utility>

#include "tavonix/build_config.hpp"

namespace tavonix::services {

namespace {

constexpr int signInWidth = 620;
constexpr int signInHeight = 700;

void hideAndReload(shell::Window* window) {
  if (window == nullptr) return;
  window->Hide();
  window->Reload();
}

void hideAndUnload(shell::Window* window) {
  if (window == nullptr) return;
  window->Hide();
  window->Unload();
}

void showAndFocus(shell::Window* window) {
  if (window == nullptr) return;
  window->Show();
  window->Focus();
}

// The sign-in window as login mode shows it, whatever the user did to it.
void presentSignIn(shell::Window* auth) {
  if (auth == nullptr) return;
  auth->Unmaximise();
  auth->Unfullscreen();
  auth->SetSize(signInWidth, signInHeight);
  auth->Centre();
  auth->Show();
  auth->Focus();
}

}  // namespace

ShellService::ShellService(shell::Window* overview, shell::Window* friends, shell::Window* auth,
                           platform::UriOpener openURI, Arranger arrange)
    : overview_(overview),
      friends_(friends),
      auth_(auth),
      openURI_(std::move(openURI)),
      arrange_(arrange ? std::move(arrange) : [this](const std::function<void()>& work) {
        std::lock_guard lock(arrangeMu_);
        work();
      }) {}

std::pair<std::int64_t, ShellService::Windows> ShellService::switchMode(std::int64_t next) {
  std::lock_guard lock(mu_);
  return {std::exchange(mode_, next), Windows{overview_, friends_, auth_}};
}

std::pair<std::int64_t, ShellService::Windows> ShellService::current() const {
  std::lock_guard lock(mu_);
  return {mode_, Windows{overview_, friends_, auth_}};
}

void ShellService::EnterLoginMode() {
  arrange_([this] {
    const auto [previous, windows] = switchMode(modeLogin);
    // Login mode shows neither again, and authenticated mode starts both
    // afresh: meanwhile their pages would only hold memory, and after a
    // logout the signed-in state.
    hideAndUnload(windows.friends);
    hideAndUnload(windows.overview);
    // No signed-in state may linger in the sign-in page.
    if (previous == modeAuthenticated && windows.auth != nullptr) windows.auth->Reload();
    presentSignIn(windows.auth);
  });
}

void ShellService::EnterAuthenticatedMode() {
  arrange_([this] {
    const auto [previous, windows] = switchMode(modeAuthenticated);
    // Nothing shows the sign-in window's page until login mode, which starts
    // it afresh: while signed in it would only hold memory and follow every
    // event.
    hideAndUnload(windows.auth);
    // Both pages start fresh with the new session.
    if (previous == modeLogin) {
      hideAndReload(windows.overview);
      hideAndReload(windows.friends);
    }
    showAndFocus(windows.friends);
  });
}

void ShellService::openWindow(shell::Window* Windows::*target) {
  arrange_([this, target] {
    const auto [mode, windows] = current();
    if (mode == modeAuthenticated) {
      showAndFocus(windows.*target);
    } else {
      presentSignIn(windows.auth);
    }
  });
}

void ShellService::OpenOverview() {
  openWindow(&Windows::overview);
}

void ShellService::OpenFriends() {
  openWindow(&Windows::friends);
}

Status ShellService::OpenGameserverShop() {
  return openURI_(build::shopURL);
}

Status ShellService::OpenGamescomWebsite() {
  return openURI_(build::tradeFairURL);
}

models::SystemInfo ShellService::GetSystemInfo() const {
  return platform::GetSystemInfo();
}

std::int64_t ShellService::mode() const {
  return current().first;
}

}  // namespace tavonix::services
