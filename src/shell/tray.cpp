#include "shell/tray.hpp"

#include <libdbusmenu-glib/client.h>
#include <libdbusmenu-glib/menuitem.h>
#include <unistd.h>

#include <atomic>
#include <utility>
#include <vector>

#include "shell/icons.hpp"

namespace tavonix::shell {

namespace {

constexpr const char* watcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* itemInterface = "org.kde.StatusNotifierItem";
constexpr const char* overviewLabel = "Übersicht öffnen";
constexpr const char* friendsLabel = "Freunde öffnen";
constexpr const char* quitLabel = "Tavonix beenden";

constexpr const char* itemXML = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

std::atomic<int> trayCount{0};

GDBusInterfaceInfo* itemInterfaceInfo() {
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(itemXML, nullptr);
  return node->interfaces[0];
}

GVariant* pixmapsOf(GdkPixbuf* icon) {
  GVariantBuilder pixmaps;
  g_variant_builder_init(&pixmaps, G_VARIANT_TYPE("a(iiay)"));
  if (icon != nullptr) {
    const std::vector<std::uint8_t> pixels = argb32BigEndian(icon);
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, pixels.data(), pixels.size(), 1);
    g_variant_builder_add(&pixmaps, "(ii@ay)", gdk_pixbuf_get_width(icon), gdk_pixbuf_get_height(icon),
                          bytes);
  }
  return g_variant_builder_end(&pixmaps);
}

DbusmenuMenuitem* menuEntry(const char* label, std::function<void()>* action) {
  DbusmenuMenuitem* item = dbusmenu_menuitem_new();
  dbusmenu_menuitem_property_set(item, DBUSMENU_MENUITEM_PROP_LABEL, label);
  g_signal_connect(item, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED,
                   G_CALLBACK(+[](DbusmenuMenuitem*, guint, gpointer data) {
                     (*static_cast<std::function<void()>*>(data))();
                   }),
                   action);
  return item;
}

GtkWidget* fallbackEntry(GtkWidget* menu, const char* label, std::function<void()>* action) {
  GtkWidget* item = gtk_menu_item_new_with_label(label);
  g_signal_connect(item, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer data) {
                     (*static_cast<std::function<void()>*>(data))();
                   }),
                   action);
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  return item;
}

}  // namespace

Tray::Tray(TrayActions actions, GdkPixbuf* icon, std::function<void()> hostChanged)
    : actions_(std::move(actions)),
      hostChanged_(std::move(hostChanged)),
      icon_(icon != nullptr ? GDK_PIXBUF(g_object_ref(icon)) : nullptr) {
  busName_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++trayCount);
  buildMenu();
  ownerID_ = g_bus_own_name(G_BUS_TYPE_SESSION, busName_.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                            &Tray::onBusAcquired, &Tray::onNameAcquired, &Tray::onNameLost, this, nullptr);
  watchID_ = g_bus_watch_name(G_BUS_TYPE_SESSION, watcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                              &Tray::onWatcherAppeared, &Tray::onWatcherVanished, this, nullptr);
}

Tray::~Tray() {
  g_bus_unwatch_name(watchID_);
  if (objectID_ != 0) g_dbus_connection_unregister_object(connection_, objectID_);
  g_bus_unown_name(ownerID_);
  if (connection_ != nullptr) g_object_unref(connection_);
  g_object_unref(menuServer_);
  if (fallbackMenu_ != nullptr) gtk_widget_destroy(fallbackMenu_);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  if (fallback_ != nullptr) {
    g_signal_handlers_disconnect_by_data(fallback_, this);
    gtk_status_icon_set_visible(fallback_, FALSE);
    g_object_unref(fallback_);
  }
  G_GNUC_END_IGNORE_DEPRECATIONS
  if (icon_ != nullptr) g_object_unref(icon_);
}

void Tray::buildMenu() {
  DbusmenuMenuitem* root = dbusmenu_menuitem_new();
  DbusmenuMenuitem* separator = dbusmenu_menuitem_new();
  dbusmenu_menuitem_property_set(separator, DBUSMENU_MENUITEM_PROP_TYPE, DBUSMENU_CLIENT_TYPES_SEPARATOR);
  for (DbusmenuMenuitem* child :
       {menuEntry(overviewLabel, &actions_.openOverview), menuEntry(friendsLabel, &actions_.openFriends),
        separator, menuEntry(quitLabel, &actions_.quit)}) {
    dbusmenu_menuitem_child_append(root, child);
    g_object_unref(child);
  }
  menuServer_ = dbusmenu_server_new(menuPath);
  dbusmenu_server_set_root(menuServer_, root);
  g_object_unref(root);
}

void Tray::onBusAcquired(GDBusConnection* connection, const char*, gpointer data) {
  auto* self = static_cast<Tray*>(data);
  self->connection_ = G_DBUS_CONNECTION(g_object_ref(connection));
  static const GDBusInterfaceVTable vtable{&Tray::onMethodCall, &Tray::onGetProperty, nullptr, {}};
  self->objectID_ = g_dbus_connection_register_object(connection, itemPath, itemInterfaceInfo(), &vtable,
                                                      self, nullptr, nullptr);
}

void Tray::onNameAcquired(GDBusConnection*, const char*, gpointer data) {
  auto* self = static_cast<Tray*>(data);
  self->nameOwned_ = true;
  self->registerWithWatcher();
}

void Tray::onNameLost(GDBusConnection*, const char*, gpointer data) {
  auto* self = static_cast<Tray*>(data);
  self->nameOwned_ = false;
  self->showFallback(true);
}

void Tray::onWatcherAppeared(GDBusConnection*, const char*, const char*, gpointer data) {
  auto* self = static_cast<Tray*>(data);
  self->watcherKnown_ = true;
  self->watcherPresent_ = true;
  self->registerWithWatcher();
  self->updateHost();
}

void Tray::onWatcherVanished(GDBusConnection*, const char*, gpointer data) {
  auto* self = static_cast<Tray*>(data);
  self->watcherKnown_ = true;
  self->watcherPresent_ = false;
  self->showFallback(true);
  self->updateHost();
}

void Tray::updateHost() {
  if (!watcherKnown_) return;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  const bool embedded = fallback_ != nullptr && gtk_status_icon_is_embedded(fallback_);
  G_GNUC_END_IGNORE_DEPRECATIONS
  // The item registers as soon as it owns its name, so a watcher alone counts.
  const bool present = watcherPresent_ || embedded;
  if (host_ == present) return;
  host_ = present;
  if (hostChanged_) hostChanged_();
}

void Tray::registerWithWatcher() {
  if (!nameOwned_ || !watcherPresent_ || connection_ == nullptr) return;
  showFallback(false);
  g_dbus_connection_call(connection_, watcherName, "/StatusNotifierWatcher", watcherName,
                         "RegisterStatusNotifierItem", g_variant_new("(s)", busName_.c_str()), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

void Tray::showFallback(bool shown) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  if (fallback_ == nullptr) {
    if (!shown) return;
    fallback_ = icon_ != nullptr ? gtk_status_icon_new_from_pixbuf(icon_) : gtk_status_icon_new();
    gtk_status_icon_set_tooltip_text(fallback_, tooltip);
    gtk_status_icon_set_title(fallback_, "Tavonix");
    fallbackMenu_ = gtk_menu_new();
    g_object_ref_sink(fallbackMenu_);
    fallbackEntry(fallbackMenu_, overviewLabel, &actions_.openOverview);
    fallbackEntry(fallbackMenu_, friendsLabel, &actions_.openFriends);
    gtk_menu_shell_append(GTK_MENU_SHELL(fallbackMenu_), gtk_separator_menu_item_new());
    fallbackEntry(fallbackMenu_, quitLabel, &actions_.quit);
    gtk_widget_show_all(fallbackMenu_);
    g_signal_connect(fallback_, "activate", G_CALLBACK(+[](GtkStatusIcon*, gpointer self) {
                       static_cast<Tray*>(self)->actions_.openFriends();
                     }),
                     this);
    g_signal_connect(fallback_, "popup-menu", G_CALLBACK(+[](GtkStatusIcon*, guint, guint, gpointer self) {
                       gtk_menu_popup_at_pointer(GTK_MENU(static_cast<Tray*>(self)->fallbackMenu_), nullptr);
                     }),
                     this);
    // An XEmbed tray takes the icon some time after it is shown, or never.
    g_signal_connect(fallback_, "notify::embedded", G_CALLBACK(+[](GObject*, GParamSpec*, gpointer self) {
                       static_cast<Tray*>(self)->updateHost();
                     }),
                     this);
  }
  gtk_status_icon_set_visible(fallback_, shown);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

void Tray::onMethodCall(GDBusConnection*, const char*, const char*, const char*, const char* method,
                        GVariant*, GDBusMethodInvocation* invocation, gpointer data) {
  auto* self = static_cast<Tray*>(data);
  // Answer first: the action may take a while, and the host must not wait.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  if (g_strcmp0(method, "Activate") == 0) self->actions_.openFriends();
}

GVariant* Tray::onGetProperty(GDBusConnection*, const char*, const char*, const char*, const char* property,
                              GError**, gpointer data) {
  auto* self = static_cast<Tray*>(data);
  const std::string_view name = property;
  if (name == "Category") return g_variant_new_string("ApplicationStatus");
  if (name == "Id") return g_variant_new_string("tavonix");
  if (name == "Title") return g_variant_new_string("Tavonix");
  if (name == "Status") return g_variant_new_string("Active");
  if (name == "IconName") return g_variant_new_string("");
  if (name == "IconPixmap") return pixmapsOf(self->icon_);
  if (name == "ToolTip") {
    return g_variant_new("(s@a(iiay)ss)", "", g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0),
                         tooltip, "");
  }
  if (name == "ItemIsMenu") return g_variant_new_boolean(FALSE);
  if (name == "Menu") return g_variant_new_object_path(menuPath);
  return nullptr;
}

}  // namespace tavonix::shell
