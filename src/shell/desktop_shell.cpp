#include "shell/desktop_shell.hpp"

#include <gtk/gtk.h>

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/json/text.hpp"
#include "shell/application.hpp"
#include "shell/icons.hpp"
#include "shell/window_spec.hpp"

namespace tavonix::shell {

namespace {

constexpr const char* quitAction = "quit";
constexpr guint hiddenPagesDelayMs = 250;

void runInPage(WebKitWebView* view, const std::string& script) {
  webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

Result<std::unique_ptr<DesktopShell>> DesktopShell::create(bridge::Registry& registry, ShellOptions options) {
  if (Status opened = openDisplay(); !opened) return std::unexpected(opened.error());
  if (!options.assets) options.assets = resourceAssets("/app/tavonix/web");
  if (!options.openExternal) options.openExternal = platform::systemUriOpener();
  return std::unique_ptr<DesktopShell>(new DesktopShell(registry, std::move(options)));
}

DesktopShell::DesktopShell(bridge::Registry& registry, ShellOptions options)
    : registry_(registry), options_(std::move(options)), dispatcher_(registry), transport_(dispatcher_, ui_) {
  loop_ = g_main_loop_new(nullptr, FALSE);
  // Every window takes the default icon when it is realised.
  GList* icons = applicationIcons();
  gtk_window_set_default_icon_list(icons);
  g_list_free_full(icons, g_object_unref);
  context_ = webkit_web_context_new();
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // The interface is German whatever the session's locale; WebKit would
  // otherwise take the language from LANG, which may be "C", and pages that
  // format by the browser's language refuse that tag.
  static constexpr std::array<const char*, 2> languages{"de-DE", nullptr};
  webkit_web_context_set_preferred_languages(context_, languages.data());
  registerAssetScheme(context_, options_.assets);
  WebKitWebView* first = nullptr;
  for (std::size_t i = 0; i < windowSpecs.size(); ++i) {
    contents_[i] = webkit_user_content_manager_new();
    transport_.attach(contents_[i], std::string(windowSpecs[i].name));
    windows_[i] = std::make_unique<DesktopWindow>(windowSpecs[i], ui_, context_, first, contents_[i],
                                                  options_.openExternal, options_.readyWait);
    if (first == nullptr) first = windows_[i]->webView();
    // Each new page learns at once whether a tray host shows the icon.
    g_signal_connect(windows_[i]->webView(), "load-changed",
                     G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
                       if (event == WEBKIT_LOAD_COMMITTED)
                         static_cast<DesktopShell*>(self)->tellTrayHost(view);
                     }),
                     this);
  }
  // The window shown at start signs in. Until it has signed in or restored a
  // session the hidden windows have nothing to show (signing in reloads
  // them), so they load their pages when they are shown or reloaded, and the
  // rest once one of them has come on the screen.
  for (const auto& window : windows_) {
    if (!window->spec().visibleAtStart) window->setOnFirstReveal([this] { loadHiddenPagesSoon(); });
  }
  for (const auto& window : windows_) {
    if (window->spec().visibleAtStart) window->Show();
  }
}

DesktopShell::~DesktopShell() {
  if (hiddenPagesSource_ != 0) g_source_remove(hiddenPagesSource_);
  ui_.stop();
  dispatcher_.close();
  leaveApplication();
  tray_.reset();
  for (auto& window : windows_) {
    g_signal_handlers_disconnect_by_data(window->webView(), this);
    window.reset();
  }
  // Work queued for the windows is dropped now; let its sources go.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  for (WebKitUserContentManager* content : contents_) g_object_unref(content);
  g_object_unref(context_);
  g_main_loop_unref(loop_);
}

DesktopWindow& DesktopShell::window(std::string_view name) const {
  for (const auto& window : windows_) {
    if (window->spec().name == name) return *window;
  }
  throw std::out_of_range("no window named " + std::string(name));
}

void DesktopShell::loadHiddenPagesSoon() {
  for (const auto& window : windows_) window->setOnFirstReveal({});
  // After a pause, so that the window just revealed is drawn first: starting
  // pages holds this thread for a while.
  hiddenPagesSource_ = g_timeout_add(
      hiddenPagesDelayMs,
      [](gpointer self) -> gboolean {
        auto* shell = static_cast<DesktopShell*>(self);
        shell->hiddenPagesSource_ = 0;
        // Once only: a page unloaded later stays unloaded, and so does the
        // sign-in window's, which a session drops.
        for (const auto& window : shell->windows_) {
          if (!window->spec().visibleAtStart) window->loadPageIfNone();
        }
        return G_SOURCE_REMOVE;
      },
      this);
}

void DesktopShell::joinApplication(GtkApplication* app) {
  if (app == nullptr) return;
  application_ = app;
  // The windows belong to the application before any of them shows, so the
  // desktop ties them to its entry and a second start finds them.
  for (const auto& window : windows_) gtk_window_set_application(window->gtkWindow(), app);
  g_signal_connect(
      app, "activate",
      G_CALLBACK(+[](GApplication*, gpointer self) { static_cast<DesktopShell*>(self)->activate(); }), this);
  GSimpleAction* quit = g_simple_action_new(quitAction, nullptr);
  g_signal_connect(quit, "activate", G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer self) {
                     static_cast<DesktopShell*>(self)->quit();
                   }),
                   this);
  g_action_map_add_action(G_ACTION_MAP(app), G_ACTION(quit));
  g_object_unref(quit);
  // The client keeps running with every window hidden, until it quits.
  g_application_hold(G_APPLICATION(app));
  // The window shown at start is realised now, while its page loads, so that
  // showing it once the page is ready only maps it.
  for (const auto& window : windows_) {
    if (window->spec().visibleAtStart) gtk_widget_realize(GTK_WIDGET(window->gtkWindow()));
  }
}

void DesktopShell::leaveApplication() {
  GtkApplication* app = application_;
  if (app == nullptr) return;
  g_application_release(G_APPLICATION(app));
  g_action_map_remove_action(G_ACTION_MAP(app), quitAction);
  g_signal_handlers_disconnect_by_data(app, this);
}

void DesktopShell::setActivateAction(std::function<void()> action) {
  activateAction_ = std::move(action);
}

void DesktopShell::activate() {
  if (std::exchange(ownActivation_, false) || quitting_) return;
  // GTK keeps the application's windows with the one focused last first.
  for (GList* item = gtk_application_get_windows(application_); item != nullptr; item = item->next) {
    for (const auto& window : windows_) {
      if (GTK_WINDOW(item->data) == window->gtkWindow() && window->IsVisible()) {
        window->Focus();
        return;
      }
    }
  }
  if (activateAction_) activateAction_();
}

void DesktopShell::createTray(TrayActions actions) {
  GdkPixbuf* icon = trayIcon();
  tray_ = std::make_unique<Tray>(std::move(actions), icon, [this] { tellTrayHost(nullptr); });
  if (icon != nullptr) g_object_unref(icon);
}

void DesktopShell::tellTrayHost(WebKitWebView* view) const {
  if (tray_ == nullptr || !tray_->hostKnown()) return;
  const std::string present = tray_->hostPresent() ? "true" : "false";
  const std::string script = "window.tavonixTrayHost = " + present +
                             "; window.tavonix?.dispatchEvent(\"tavonix:shell:tray-host\", " + present + ");";
  if (view != nullptr) {
    runInPage(view, script);
    return;
  }
  for (const auto& window : windows_) runInPage(window->webView(), script);
}

Status DesktopShell::run() {
  int status = 0;
  GtkApplication* app = application_;
  if (!quitting_ && app != nullptr) {
    // GApplication's own loop, which also leaves the session bus in order at
    // the end. It starts with an activation of its own, which the start-up
    // has no use for.
    ownActivation_ = true;
    applicationRunning_ = true;
    status = g_application_run(G_APPLICATION(app), 0, nullptr);
    applicationRunning_ = false;
  } else if (!quitting_) {
    g_main_loop_run(loop_);
  }
  tray_.reset();
  if (status != 0) return fail("event loop ended with status " + std::to_string(status));
  return {};
}

void DesktopShell::quit() {
  if (quitting_) return;
  quitting_ = true;
  // Workers waiting for a window operation are let go before the calls are
  // cancelled and awaited, so that no worker waits for this thread.
  ui_.stop();
  dispatcher_.close();
  registry_.runShutdownHooks();
  if (applicationRunning_) {
    g_application_quit(G_APPLICATION(application_));
  } else {
    g_main_loop_quit(loop_);
  }
}

void DesktopShell::Emit(std::string_view name, const json::Value& data) {
  std::string script =
      "window.tavonix?.dispatchEvent(" + json::write(json::Value(name)) + ", " + json::write(data) + ");";
  ui_.post([this, script = std::move(script)] {
    for (const auto& window : windows_) {
      if (window->hasPage()) runInPage(window->webView(), script);
    }
  });
}

}  // namespace tavonix::shell
