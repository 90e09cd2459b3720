#include "app/service_graph.hpp"

#include <utility>

namespace tavonix::app {

namespace {

services::AuthDependencies authDependencies(platform::UriOpener openURI) {
  services::AuthDependencies dependencies = services::defaultAuthDependencies();
  dependencies.openURI = std::move(openURI);
  return dependencies;
}

}  // namespace

ServiceGraph::ServiceGraph(Windows windows, bridge::EventSink& events, GraphOptions options)
    : events_(events),
      settings_(std::move(options.settingsFile)),
      auth_(authDependencies(options.openURI)),
      shell_(windows.overview, windows.friends, windows.auth, std::move(options.openURI)) {}

void ServiceGraph::registerWith(bridge::Registry& registry) {
  using services::AuthService;
  using services::SettingsService;
  using services::ShellService;

  // 1 SettingsService
  registry.bind<&SettingsService::Load>("SettingsService", "Load", &settings_);
  registry.bind<&SettingsService::Save>("SettingsService", "Save", &settings_);

  // 2 AuthService
  registry.bind<&AuthService::Login>("AuthService", "Login", &auth_);
  registry.bind<&AuthService::Logout>("AuthService", "Logout", &auth_);
  registry.bind<&AuthService::Refresh>("AuthService", "Refresh", &auth_);
  registry.bind<&AuthService::Restore>("AuthService", "Restore", &auth_);
  registry.bind<&AuthService::Current>("AuthService", "Current", &auth_);
  registry.addShutdownHook([this] { return auth_.ServiceShutdown(); });

  // 3 DashboardService to 13 UpdateService: each binds its methods here, and those
  // with a shutdown hook add it right after them, so hooks run in reverse table order.

  // 14 ShellService
  registry.bind<&ShellService::EnterAuthenticatedMode>("ShellService", "EnterAuthenticatedMode", &shell_);
  registry.bind<&ShellService::EnterLoginMode>("ShellService", "EnterLoginMode", &shell_);
  registry.bind<&ShellService::GetSystemInfo>("ShellService", "GetSystemInfo", &shell_);
  registry.bind<&ShellService::OpenGamescomWebsite>("ShellService", "OpenGamescomWebsite", &shell_);
  registry.bind<&ShellService::OpenOverview>("ShellService", "OpenOverview", &shell_);
  registry.bind<&ShellService::OpenFriends>("ShellService", "OpenFriends", &shell_);
  registry.bind<&ShellService::OpenGameserverShop>("ShellService", "OpenGameserverShop", &shell_);
}

}  // namespace tavonix::app
