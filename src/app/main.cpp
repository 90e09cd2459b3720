// The desktop client's entry point: builds everything once, in a fixed order,
// and runs the shell until the user quits from the tray. A second start hands
// over to the running client and ends.

#include <clocale>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/close_handlers.hpp"
#include "app/service_graph.hpp"
#include "bridge/registry.hpp"
#include "core/log.hpp"
#include "platform/notifier.hpp"
#include "shell/application.hpp"
#include "shell/desktop_shell.hpp"
#include "shell/icons.hpp"
#include "tavonix/build_config.hpp"

using namespace tavonix;

namespace {

// --version and --help print and end the process before anything of the
// desktop starts; the client itself takes no arguments. The exit status when
// the process is to end now.
std::optional<int> handleCommandLine(int argc, char** argv) {
  gboolean version = FALSE;
  const GOptionEntry entries[] = {
      {"version", 0, G_OPTION_FLAG_NONE, G_OPTION_ARG_NONE, &version, "Version anzeigen und beenden",
       nullptr},
      {},  // the end of the list
  };
  GOptionContext* context = g_option_context_new(nullptr);
  g_option_context_set_summary(context,
                               "Tavonix - Play. Connect. Conquer.\n\n"
                               "Der Desktop-Client der Halvenkor-Plattform. Läuft Tavonix schon, holt ein "
                               "weiterer Start sein Fenster nach vorn.");
  g_option_context_add_main_entries(context, entries, nullptr);
  GError* error = nullptr;
  const bool parsed = g_option_context_parse(context, &argc, &argv, &error) != FALSE;
  g_option_context_free(context);
  if (!parsed) {
    std::cerr << "tavonix: " << error->message << '\n';
    g_error_free(error);
    return EXIT_FAILURE;
  }
  if (version) {
    std::cout << "Tavonix " << build::version << '\n';
    return EXIT_SUCCESS;
  }
  if (argc > 1) {
    std::cerr << "tavonix: unerwartetes Argument: " << argv[1] << '\n';
    return EXIT_FAILURE;
  }
  return std::nullopt;
}

// Carries out a close handler's decision on the UI thread, where the window
// asks for it; true lets the close go ahead.
bool carryOut(shell::DesktopWindow& window, app::CloseDecision decision) {
  if (decision == app::CloseDecision::Minimise) gtk_window_iconify(window.gtkWindow());
  return decision == app::CloseDecision::Proceed;
}

}  // namespace

int main(int argc, char** argv) {
  // GLib's own help texts follow the user's language, as the rest of GTK does.
  std::setlocale(LC_ALL, "");
  if (const auto exitStatus = handleCommandLine(argc, argv)) return *exitStatus;

  logLine("[TavonixBuildVersion=" + std::string(build::version) + "] starting");

  // Opening the display is where running fails on a machine without one.
  if (const Status opened = shell::openDisplay(); !opened) {
    logLine(opened.error().text());
    return EXIT_FAILURE;
  }
  // The shell comes first: the services send their events to it and arrange
  // its windows, and the sign-in page's web process starts while the
  // application registers. A second start hands over before any window shows.
  std::optional<shell::Application> application;  // outlives the shell, whose windows belong to it
  bridge::Registry registry;
  auto created = shell::DesktopShell::create(registry, {});
  if (!created) {
    logLine(created.error().text());
    return EXIT_FAILURE;
  }
  application.emplace(build::applicationID);
  if (application->isSecondStart()) {
    created->reset();
    return application->handOver();
  }
  shell::DesktopShell& desktop = **created;
  desktop.joinApplication(application->primary());
  shell::DesktopWindow& overview = desktop.window("overview");
  shell::DesktopWindow& friends = desktop.window("friends");
  shell::DesktopWindow& auth = desktop.window("auth");

  app::GraphOptions options;
  GdkPixbuf* icon = shell::notificationIcon();
  options.notifier = std::make_shared<platform::LibnotifyNotifier>(icon);
  g_clear_object(&icon);
  // Each arrangement of the windows as one piece on the UI thread, where no
  // other can come between its steps.
  options.arrangeWindows = [&desktop](const std::function<void()>& work) { desktop.runOnUiThread(work); };
  app::ServiceGraph graph(app::Windows{&overview, &friends, &auth}, desktop, std::move(options));
  graph.registerWith(registry);

  overview.setCloseHandler([&] {
    return carryOut(overview, app::closeOverview(overview, graph.settings(), desktop.trayHostPresent()));
  });
  friends.setCloseHandler(
      [&] { return carryOut(friends, app::closeToTray(friends, desktop.trayHostPresent())); });
  auth.setCloseHandler([&] { return carryOut(auth, app::closeToTray(auth, desktop.trayHostPresent())); });

  services::ShellService& windows = graph.shell();
  desktop.createTray(shell::TrayActions{
      .openOverview = [&] { windows.OpenOverview(); },
      .openFriends = [&] { windows.OpenFriends(); },
      .quit = [&] { desktop.quit(); },
  });
  // A second start with no window showing does what a click on the tray icon does.
  desktop.setActivateAction([&] { windows.OpenFriends(); });

  if (const Status ran = desktop.run(); !ran) {
    logLine(ran.error().text());
    std::_Exit(EXIT_FAILURE);
  }
  return EXIT_SUCCESS;
}
