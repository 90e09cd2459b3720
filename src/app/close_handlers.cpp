#include "app/close_handlers.hpp"

namespace tavonix::app {

CloseDecision closeOverview(shell::Window& window, const services::SettingsService& settings, bool trayHost) {
  if (const auto loaded = settings.Load(); loaded && !loaded->CloseToTray) return CloseDecision::Proceed;
  return closeToTray(window, trayHost);
}

CloseDecision closeToTray(shell::Window& window, bool trayHost) {
  if (!trayHost) return CloseDecision::Minimise;
  window.Hide();
  return CloseDecision::Cancel;
}

}  // namespace tavonix::app
