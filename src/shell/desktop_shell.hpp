#pragma once

#include <glib.h>
#include <webkit2/webkit2.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

#include "bridge/dispatcher.hpp"
#include "bridge/event_sink.hpp"
#include "bridge/registry.hpp"
#include "core/error.hpp"
#include "platform/uri_opener.hpp"
#include "shell/asset_scheme.hpp"
#include "shell/bridge_transport.hpp"
#include "shell/desktop_window.hpp"
#include "shell/tray.hpp"
#include "shell/ui_thread.hpp"

namespace tavonix::shell {

struct ShellOptions {
  // The front end's files; the program's own build by default.
  AssetLookup assets;
  // Where links away from the app's origin go.
  platform::UriOpener openExternal;
  // How long a window asked to show waits for its page to report that it
  // shows its content before it appears anyway: a page that never reports
  // must not leave the user without a window.
  std::chrono::milliseconds readyWait = std::chrono::seconds(5);
};

// The desktop application: GTK and WebKitGTK, the three windows on one web
// process, the bridge transport and the tray. Everything runs on the thread
// that created it (the UI thread) except Emit and the Window operations,
// which any thread may call.
class DesktopShell final : public bridge::EventSink {
 public:
  // Opens the display and creates the three windows; only those visible at
  // start are shown. Calls go to the registry's methods; bind them before
  // run().
  static Result<std::unique_ptr<DesktopShell>> create(bridge::Registry& registry, ShellOptions options);
  ~DesktopShell() override;
  DesktopShell(const DesktopShell&) = delete;
  DesktopShell& operator=(const DesktopShell&) = delete;

  // Makes the windows belong to the registered application when this process
  // is the running client (see Application), before run(); the application
  // must outlive the shell. The sign-in page starts loading before, while
  // the application registers on the session bus.
  void joinApplication(GtkApplication* application);

  // "overview", "friends" or "auth"; they live as long as the shell.
  DesktopWindow& window(std::string_view name) const;

  // Puts the tray up; its actions run on the UI thread. Every page learns
  // whether a tray host shows the icon: the shell sets
  // window.tavonixTrayHost (true or false) once that is known, and the event
  // "tavonix:shell:tray-host" (the same value) tells of each change.
  void createTray(TrayActions actions);
  const Tray* tray() const { return tray_.get(); }
  // Whether the desktop shows the tray icon; false while that is unknown.
  bool trayHostPresent() const { return tray_ != nullptr && tray_->hostPresent(); }

  // What an activation of the application (a second start) does when none of
  // the windows shows; when one does, the one the user had last comes to the
  // front instead. Runs on the UI thread.
  void setActivateAction(std::function<void()> action);

  // Runs work on the UI thread and returns once it has run; at once when
  // called there. Any thread may call it.
  void runOnUiThread(const std::function<void()>& work) { ui_.run(work); }

  // Runs the event loop until quit() (the application's, when there is one,
  // which also leaves the session bus); then removes the tray.
  Status run();

  // The orderly quit: the calls in flight are cancelled, the shutdown hooks
  // run once in the reverse of their order, and run() returns. Later requests
  // do nothing. The application's "quit" action (the desktop's own "Quit"
  // for the client) comes here too.
  void quit();

  // To every window's page, without waiting for them.
  void Emit(std::string_view name, const json::Value& data) override;

 private:
  DesktopShell(bridge::Registry& registry, ShellOptions options);

  // Once a window hidden at start has come on the screen, the others load their pages.
  void loadHiddenPagesSoon();
  void leaveApplication();
  void activate();
  // Tells the page in view (all pages when null) whether a tray host shows
  // the icon, once that is known.
  void tellTrayHost(WebKitWebView* view) const;

  bridge::Registry& registry_;
  ShellOptions options_;
  GtkApplication* application_ = nullptr;
  UiThread ui_;
  bridge::Dispatcher dispatcher_;
  BridgeTransport transport_;
  WebKitWebContext* context_ = nullptr;
  std::array<WebKitUserContentManager*, 3> contents_{};
  std::array<std::unique_ptr<DesktopWindow>, 3> windows_;
  std::unique_ptr<Tray> tray_;
  std::function<void()> activateAction_;
  // run() is about to activate the application itself.
  bool ownActivation_ = false;
  bool applicationRunning_ = false;
  GMainLoop* loop_ = nullptr;
  guint hiddenPagesSource_ = 0;
  bool quitting_ = false;
};

}  // namespace tavonix::shell
