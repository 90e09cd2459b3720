#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string_view>

#include "core/error.hpp"

namespace tavonix::platform {

// Shows one desktop notification. Implementations are safe to call from any
// thread; a call may block until the desktop has taken the notification.
class DesktopNotifier {
 public:
  virtual ~DesktopNotifier() = default;
  virtual Status Show(std::string_view title, std::string_view body) = 0;
};

// Notifications through the session's org.freedesktop.Notifications
// (libnotify) under the application's name, with the application icon as
// their image.
class LibnotifyNotifier final : public DesktopNotifier {
 public:
  // icon may be null (no image). The notifier keeps a copy of its own, scaled
  // down so that a toast does not carry megabytes of pixels over D-Bus.
  explicit LibnotifyNotifier(GdkPixbuf* icon);
  ~LibnotifyNotifier() override;
  LibnotifyNotifier(const LibnotifyNotifier&) = delete;
  LibnotifyNotifier& operator=(const LibnotifyNotifier&) = delete;

  Status Show(std::string_view title, std::string_view body) override;

 private:
  GdkPixbuf* icon_ = nullptr;
};

}  // namespace tavonix::platform
