// The desktop client's entry point: builds everything once, in a fixed order,
// and runs the shell until the user quits from the tray.

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "app/close_handlers.hpp"
#include "app/service_graph.hpp"
#include "bridge/registry.hpp"
#include "core/log.hpp"
#include "platform/notifier.hpp"
#include "shell/desktop_shell.hpp"
#include "shell/icons.hpp"
#include "tavonix/build_config.hpp"

using namespace tavonix;

int main() {
  logLine("[TavonixBuildVersion=" + std::string(build::version) + "] starting");

  // The shell comes first: the services send their events to it and arrange
  // its windows. Building it opens the display, which is where running fails
  // on a machine without one.
  bridge::Registry registry;
  auto created = shell::DesktopShell::create(registry, {});
  if (!created) {
    logLine(created.error().text());
    return EXIT_FAILURE;
  }
  shell::DesktopShell& desktop = **created;
  shell::DesktopWindow& overview = desktop.window("overview");
  shell::DesktopWindow& friends = desktop.window("friends");
  shell::DesktopWindow& auth = desktop.window("auth");

  app::GraphOptions options;
  GdkPixbuf* icon = shell::applicationIcon();
  options.notifier = std::make_shared<platform::LibnotifyNotifier>(icon);
  g_clear_object(&icon);
  app::ServiceGraph graph(app::Windows{&overview, &friends, &auth}, desktop, std::move(options));
  graph.registerWith(registry);

  overview.setCloseHandler(
      [&] { return app::closeOverview(overview, graph.settings()) == app::CloseDecision::Proceed; });
  friends.setCloseHandler([&] { return app::closeToTray(friends) == app::CloseDecision::Proceed; });
  auth.setCloseHandler([&] { return app::closeToTray(auth) == app::CloseDecision::Proceed; });

  services::ShellService& windows = graph.shell();
  desktop.createTray(shell::TrayActions{
      .openOverview = [&] { windows.OpenOverview(); },
      .openFriends = [&] { windows.OpenFriends(); },
      .quit = [&] { desktop.quit(); },
  });

  if (const Status ran = desktop.run(); !ran) {
    logLine(ran.error().text());
    std::_Exit(EXIT_FAILURE);
  }
  return EXIT_SUCCESS;
}
