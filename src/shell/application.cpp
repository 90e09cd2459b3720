#include "shell/application.hpp"

#include <mutex>
#include <string>

#include "shell/script_engine.hpp"
#include "tavonix/build_config.hpp"

// Written by glib-compile-resources and compiled as C++ (see CMakeLists.txt).
void tavonix_web_register_resource();
void tavonix_shell_register_resource();

namespace tavonix::shell {

Status openDisplay() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Before GTK starts threads, and before the first web process.
    tuneScriptEngine();
    g_set_prgname("tavonix");
    g_set_application_name("Tavonix");
    tavonix_web_register_resource();
    tavonix_shell_register_resource();
  });
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = g_getenv("DISPLAY");
    return fail("cannot open display: " + std::string(display != nullptr ? display : ""));
  }
  // The windows' class (WM_CLASS on X11) is the application id, which the
  // desktop entry names as StartupWMClass. GTK derives a class from the
  // program name while it starts, so this comes after.
  gdk_set_program_class(build::applicationID);
  return {};
}

Application::Application(const char* id) : app_(gtk_application_new(id, G_APPLICATION_DEFAULT_FLAGS)) {
  registered_ = g_application_register(G_APPLICATION(app_), nullptr, nullptr) != FALSE;
}

Application::~Application() {
  g_object_unref(app_);
}

bool Application::isSecondStart() const {
  return registered_ && g_application_get_is_remote(G_APPLICATION(app_));
}

int Application::handOver() {
  // On a second start GApplication's run sends the activation, waits until
  // it has left and unregisters, without a loop of its own.
  return g_application_run(G_APPLICATION(app_), 0, nullptr);
}

GtkApplication* Application::primary() const {
  return registered_ && !isSecondStart() ? app_ : nullptr;
}

}  // namespace tavonix::shell
