#pragma once

#include "services/settings_service.hpp"
#include "shell/window.hpp"

namespace tavonix::app {

// What a window-closing handler tells the shell.
enum class CloseDecision { Proceed, Cancel };

// "overview": the close goes ahead only when the settings load and say not to
// close to the tray. Otherwise, a broken settings file included, the window
// is hidden and the close cancelled, so it never disappears for good by accident.
CloseDecision closeOverview(shell::Window& window, const services::SettingsService& settings);

// "friends" and "auth": always hidden, the close cancelled.
CloseDecision closeToTray(shell::Window& window);

}  // namespace tavonix::app
