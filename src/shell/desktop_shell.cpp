#include "shell/desktop_shell.hpp"

#include <gtk/gtk.h>

#include <array>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "core/json/text.hpp"
#include "shell/icons.hpp"
#include "shell/window_spec.hpp"

// Written by glib-compile-resources and compiled as C++ (see CMakeLists.txt).
void tavonix_web_register_resource();
void tavonix_shell_register_resource();

namespace tavonix::shell {

namespace {

// What names the process and the files it carries, set once per process.
void setUpProcess() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_set_prgname("tavonix");
    g_set_application_name("Tavonix");
    tavonix_web_register_resource();
    tavonix_shell_register_resource();
  });
}

}  // namespace

Result<std::unique_ptr<DesktopShell>> DesktopShell::create(bridge::Registry& registry, ShellOptions options) {
  setUpProcess();
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = g_getenv("DISPLAY");
    return fail("cannot open display: " + std::string(display != nullptr ? display : ""));
  }
  if (!options.assets) options.assets = resourceAssets("/app/tavonix/web");
  if (!options.openExternal) options.openExternal = platform::systemUriOpener();
  return std::unique_ptr<DesktopShell>(new DesktopShell(registry, std::move(options)));
}

DesktopShell::DesktopShell(bridge::Registry& registry, ShellOptions options)
    : registry_(registry), options_(std::move(options)), dispatcher_(registry), transport_(dispatcher_, ui_) {
  loop_ = g_main_loop_new(nullptr, FALSE);
  icon_ = applicationIcon();
  if (icon_ != nullptr) gtk_window_set_default_icon(icon_);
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
    windows_[i] = std::make_unique<DesktopWindow>(windowSpecs[i], ui_, context_, first, contents_[i], icon_,
                                                  options_.openExternal, options_.readyWait);
    if (first == nullptr) first = windows_[i]->webView();
  }
  for (const auto& window : windows_) {
    if (window->spec().visibleAtStart) window->Show();
  }
}

DesktopShell::~DesktopShell() {
  ui_.stop();
  dispatcher_.close();
  tray_.reset();
  for (auto& window : windows_) window.reset();
  // Work queued for the windows is dropped now; let its sources go.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  for (WebKitUserContentManager* content : contents_) g_object_unref(content);
  g_object_unref(context_);
  if (icon_ != nullptr) g_object_unref(icon_);
  g_main_loop_unref(loop_);
}

DesktopWindow& DesktopShell::window(std::string_view name) const {
  for (const auto& window : windows_) {
    if (window->spec().name == name) return *window;
  }
  throw std::out_of_range("no window named " + std::string(name));
}

void DesktopShell::createTray(TrayActions actions) {
  GdkPixbuf* icon = trayIcon();
  tray_ = std::make_unique<Tray>(std::move(actions), icon);
  if (icon != nullptr) g_object_unref(icon);
}

Status DesktopShell::run() {
  if (!quitting_) g_main_loop_run(loop_);
  tray_.reset();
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
  g_main_loop_quit(loop_);
}

void DesktopShell::Emit(std::string_view name, const json::Value& data) {
  std::string script =
      "window.tavonix?.dispatchEvent(" + json::write(json::Value(name)) + ", " + json::write(data) + ");";
  ui_.post([this, script = std::move(script)] {
    for (const auto& window : windows_) {
      webkit_web_view_evaluate_javascript(window->webView(), script.c_str(), -1, nullptr, nullptr, nullptr,
                                          nullptr, nullptr);
    }
  });
}

}  // namespace tavonix::shell
