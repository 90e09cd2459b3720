#pragma once

#include <filesystem>
#include <memory>

#include "bridge/event_sink.hpp"
#include "bridge/registry.hpp"
#include "platform/notifier.hpp"
#include "platform/uri_opener.hpp"
#include "services/account_service.hpp"
#include "services/auth_service.hpp"
#include "services/commerce_service.hpp"
#include "services/dashboard_service.hpp"
#include "services/friend_service.hpp"
#include "services/join_service.hpp"
#include "services/message_service.hpp"
#include "services/notification_service.hpp"
#include "services/realtime_service.hpp"
#include "services/server_service.hpp"
#include "services/settings_service.hpp"
#include "services/shell_service.hpp"
#include "services/update_service.hpp"
#include "services/voice_service.hpp"
#include "shell/window.hpp"

namespace tavonix::app {

// The three application windows; any may be null.
struct Windows {
  shell::Window* overview = nullptr;
  shell::Window* friends = nullptr;
  shell::Window* auth = nullptr;
};

struct GraphOptions {
  // The settings file; by default <user config dir>/<app name>/settings.json.
  std::filesystem::path settingsFile = services::NewSettingsService(build::appName).path();
  // How URIs reach the system's handler (the sign-in's browser included).
  platform::UriOpener openURI = platform::systemUriOpener();
  // Where desktop notifications go; by default the session's notification
  // service, without an image.
  std::shared_ptr<platform::DesktopNotifier> notifier =
      std::make_shared<platform::LibnotifyNotifier>(nullptr);
  // Where the windows are arranged (see ShellService::Arranger); by default
  // under a lock on the caller's thread.
  services::ShellService::Arranger arrangeWindows;
};

// Every bound service, built once in the fixed start-up order and living as
// long as the graph. Building does no input or output. The desktop app and
// devhost both use it, so the wiring exists once.
class ServiceGraph {
 public:
  // The windows and the event sink must outlive the graph.
  ServiceGraph(Windows windows, bridge::EventSink& events, GraphOptions options = {});
  ServiceGraph(const ServiceGraph&) = delete;
  ServiceGraph& operator=(const ServiceGraph&) = delete;

  // Binds every service's methods and adds the shutdown hooks, in the order
  // of the registration table, ShellService last.
  void registerWith(bridge::Registry& registry);

  services::SettingsService& settings() { return settings_; }
  services::AuthService& auth() { return auth_; }
  services::ShellService& shell() { return shell_; }
  services::NotificationService& notifications() { return notifications_; }
  services::RealtimeService& realtime() { return realtime_; }

 private:
  // The services that emit events to the windows get this.
  bridge::EventSink& events_;
  std::shared_ptr<platform::DesktopNotifier> notifier_;
  // Members in the order of the registration table: built in this order.
  services::SettingsService settings_;           // 1
  services::AuthService auth_;                   // 2; domain services get auth_.tokenSource()
  services::DashboardService dashboard_;         // 3
  services::AccountService account_;             // 4
  services::NotificationService notifications_;  // 6, built before the services that use it
  services::FriendService friends_;              // 5
  services::RealtimeService realtime_;           // 7
  services::JoinService join_;                   // 8
  services::ServerService servers_;              // 9
  services::CommerceService commerce_;           // 10
  services::MessageService messages_;            // 11
  services::VoiceService voice_;                 // 12
  services::UpdateService updates_;              // 13
  services::ShellService shell_;                 // 14, over the windows
};

}  // namespace tavonix::app
