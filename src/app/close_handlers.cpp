#include "app/close_handlers.hpp"

namespace tavonix::app {

CloseDecision closeOverview(shell::Window& window, const services::SettingsService& settings) {
  if (const auto loaded = settings.Load(); loaded && !loaded->CloseToTray) return CloseDecision::Proceed;
  return closeToTray(window);
}

CloseDecision closeToTray(shell::Window& window) {
  window.Hide();
  return CloseDecision::Cancel;
}

}  // namespace tavonix::app
