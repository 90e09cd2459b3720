#pragma once

#include "services/settings_service.hpp"
#include "shell/window.hpp"

namespace tavonix::app {

// What a window-closing handler tells the shell.
enum class CloseDecision {
  Proceed,   // the close goes ahead
  Cancel,    // the handler hid the window; the close is cancelled
  Minimise,  // the close is cancelled and the shell minimises the window
};

// Without a tray host (trayHost false: no StatusNotifier watcher, no XEmbed
// tray) a hidden window could only come back through another start of the
// program, and on a desktop that shows only windows the client would seem to
// have quit while it stays signed in. So there, closing minimises instead of
// hiding: the window stays in the task bar and, with the others, reachable.

// "overview": the close goes ahead only when the settings load and say not to
// close to the tray. Otherwise, a broken settings file included, the window
// is hidden (minimised without a tray host) and the close cancelled, so it
// never disappears for good by accident.
CloseDecision closeOverview(shell::Window& window, const services::SettingsService& settings, bool trayHost);

// "friends" and "auth": hidden (minimised without a tray host), the close
// cancelled.
CloseDecision closeToTray(shell::Window& window, bool trayHost);

}  // namespace tavonix::app
