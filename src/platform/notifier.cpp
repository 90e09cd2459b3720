#include "platform/notifier.hpp"

#include <libnotify/notify.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "tavonix/build_config.hpp"

namespace tavonix::platform {
namespace {

// Large enough for high-density screens; desktops show toast images at 48 to
// 64 pixels.
constexpr int iconSize = 128;

GdkPixbuf* toastImage(GdkPixbuf* icon) {
  if (icon == nullptr) return nullptr;
  const int width = gdk_pixbuf_get_width(icon);
  const int height = gdk_pixbuf_get_height(icon);
  const int longest = std::max(width, height);
  if (longest <= iconSize) return GDK_PIXBUF(g_object_ref(icon));
  return gdk_pixbuf_scale_simple(icon, std::max(1, width * iconSize / longest),
                                 std::max(1, height * iconSize / longest), GDK_INTERP_BILINEAR);
}

// libnotify keeps one connection to the desktop per process, made lazily and
// without a lock of its own, so every use goes through this one lock.
struct Libnotify {
  Libnotify() : ready(notify_init(std::string(build::appName).c_str()) != FALSE) {}
  ~Libnotify() { g_main_context_unref(signals); }

  std::mutex mu;
  const bool ready;
  // The connection delivers the desktop's signals (a notification was
  // closed) to the context it was made in. This one is ours and is drained
  // under the lock, so those signals never reach a notification that another
  // thread's main loop might see while it is being freed here.
  GMainContext* const signals = g_main_context_new();
};

Libnotify& libnotify() {
  static Libnotify instance;
  return instance;
}

}  // namespace

LibnotifyNotifier::LibnotifyNotifier(GdkPixbuf* icon) : icon_(toastImage(icon)) {}

LibnotifyNotifier::~LibnotifyNotifier() {
  if (icon_ != nullptr) g_object_unref(icon_);
}

Status LibnotifyNotifier::Show(std::string_view title, std::string_view body) {
  Libnotify& lib = libnotify();
  const std::lock_guard lock(lib.mu);
  if (!lib.ready) return fail("desktop notification: libnotify could not start");
  g_main_context_push_thread_default(lib.signals);
  NotifyNotification* notification =
      notify_notification_new(std::string(title).c_str(), std::string(body).c_str(), nullptr);
  if (icon_ != nullptr) notify_notification_set_image_from_pixbuf(notification, icon_);
  GError* error = nullptr;
  const bool shown = notify_notification_show(notification, &error) != FALSE;
  g_object_unref(notification);
  while (g_main_context_iteration(lib.signals, FALSE)) {
  }
  g_main_context_pop_thread_default(lib.signals);
  if (shown) return {};
  std::string reason = error != nullptr ? error->message : "unknown failure";
  g_clear_error(&error);
  return fail("desktop notification: " + reason);
}

}  // namespace tavonix::platform
