#pragma once

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <libdbusmenu-glib/server.h>

#include <functional>
#include <optional>
#include <string>

namespace tavonix::shell {

// What the tray's entries do; each runs on the UI thread.
struct TrayActions {
  std::function<void()> openOverview;  // "Übersicht öffnen"
  std::function<void()> openFriends;   // "Freunde öffnen" and a left click on the icon
  std::function<void()> quit;          // "Tavonix beenden"
};

// The tray entry: a StatusNotifierItem on the session bus with its menu
// exported through dbusmenu, registered with org.kde.StatusNotifierWatcher
// each time one appears. While no watcher exists, a status icon in the
// XEmbed system tray stands in. Created and destroyed on the UI thread.
class Tray {
 public:
  // hostChanged, when given, runs on the UI thread whenever hostKnown() or
  // hostPresent() changes.
  Tray(TrayActions actions, GdkPixbuf* icon, std::function<void()> hostChanged = {});
  ~Tray();
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

  // "org.kde.StatusNotifierItem-<pid>-<n>", n counting the trays of this process.
  const std::string& busName() const { return busName_; }

  // Whether the desktop shows the icon: a watcher is there to take the item,
  // or an XEmbed tray has taken the stand-in. Unknown (and false) until the
  // bus has said whether a watcher exists.
  bool hostKnown() const { return host_.has_value(); }
  bool hostPresent() const { return host_.value_or(false); }

  static constexpr const char* itemPath = "/StatusNotifierItem";
  static constexpr const char* menuPath = "/MenuBar";
  static constexpr const char* tooltip = "Tavonix - Play. Connect. Conquer.";

 private:
  static void onBusAcquired(GDBusConnection* connection, const char*, gpointer self);
  static void onNameAcquired(GDBusConnection*, const char*, gpointer self);
  static void onNameLost(GDBusConnection* connection, const char*, gpointer self);
  static void onWatcherAppeared(GDBusConnection*, const char*, const char*, gpointer self);
  static void onWatcherVanished(GDBusConnection*, const char*, gpointer self);
  static void onMethodCall(GDBusConnection*, const char*, const char*, const char*, const char* method,
                           GVariant*, GDBusMethodInvocation* invocation, gpointer self);
  static GVariant* onGetProperty(GDBusConnection*, const char*, const char*, const char*,
                                 const char* property, GError**, gpointer self);

  void buildMenu();
  void registerWithWatcher();
  void showFallback(bool shown);
  void updateHost();

  TrayActions actions_;
  std::function<void()> hostChanged_;
  GdkPixbuf* icon_;
  std::string busName_;
  guint ownerID_ = 0;
  guint watchID_ = 0;
  guint objectID_ = 0;
  GDBusConnection* connection_ = nullptr;
  bool nameOwned_ = false;
  bool watcherKnown_ = false;
  bool watcherPresent_ = false;
  std::optional<bool> host_;
  DbusmenuServer* menuServer_ = nullptr;
  GtkStatusIcon* fallback_ = nullptr;
  GtkWidget* fallbackMenu_ = nullptr;
};

}  // namespace tavonix::shell
