#include "shell/tray.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/desktop_session.hpp"
#include "shell/icons.hpp"

namespace tavonix::shell {
namespace {

using testing::spinUntil;

constexpr const char* watcherXML = R"xml(<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  </interface>
</node>)xml";

// A tray host on its own connection to the session bus: it owns the watcher
// name, records registrations and calls the item and its menu.
class TrayHost {
 public:
  TrayHost() {
    char* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    connection_ = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_free(address);
    node_ = g_dbus_node_info_new_for_xml(watcherXML, nullptr);
    static const GDBusInterfaceVTable vtable{
        [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
           GDBusMethodInvocation* invocation, gpointer self) {
          const char* service = nullptr;
          g_variant_get(parameters, "(&s)", &service);
          static_cast<TrayHost*>(self)->registered.emplace_back(service);
          g_dbus_method_invocation_return_value(invocation, nullptr);
        },
        nullptr,
        nullptr,
        {}};
    objectID_ = g_dbus_connection_register_object(connection_, "/StatusNotifierWatcher", node_->interfaces[0],
                                                  &vtable, this, nullptr, nullptr);
  }
  ~TrayHost() {
    leave();
    g_dbus_connection_unregister_object(connection_, objectID_);
    g_dbus_node_info_unref(node_);
    g_object_unref(connection_);
  }

  void appear() {
    ownerID_ = g_bus_own_name_on_connection(connection_, "org.kde.StatusNotifierWatcher",
                                            G_BUS_NAME_OWNER_FLAGS_NONE, nullptr, nullptr, nullptr, nullptr);
  }
  void leave() {
    if (ownerID_ != 0) g_bus_unown_name(ownerID_);
    ownerID_ = 0;
  }

  // Calls without blocking the main loop, where the item answers.
  GVariant* call(const std::string& destination, const char* path, const char* interface, const char* method,
                 GVariant* parameters) {
    struct Outcome {
      bool done = false;
      GVariant* reply = nullptr;
    } outcome;
    g_dbus_connection_call(
        connection_, destination.c_str(), path, interface, method, parameters, nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          auto* out = static_cast<Outcome*>(data);
          out->reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
          out->done = true;
        },
        &outcome);
    spinUntil([&] { return outcome.done; });
    return outcome.reply;
  }

  GVariant* property(const std::string& item, const char* name) {
    GVariant* reply = call(item, Tray::itemPath, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", "org.kde.StatusNotifierItem", name));
    if (reply == nullptr) return nullptr;
    GVariant* boxed = nullptr;
    g_variant_get(reply, "(v)", &boxed);
    g_variant_unref(reply);
    return boxed;
  }

  std::vector<std::string> registered;

 private:
  GDBusConnection* connection_ = nullptr;
  GDBusNodeInfo* node_ = nullptr;
  guint objectID_ = 0;
  guint ownerID_ = 0;
};

struct MenuEntry {
  int id;
  std::string label;
  std::string type;
};

std::vector<MenuEntry> menuEntries(TrayHost& host, const std::string& item) {
  GVariant* layout = host.call(item, Tray::menuPath, "com.canonical.dbusmenu", "GetLayout",
                               g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)));
  std::vector<MenuEntry> entries;
  if (layout == nullptr) return entries;
  GVariant* root = g_variant_get_child_value(layout, 1);
  GVariant* children = g_variant_get_child_value(root, 2);
  for (gsize i = 0; i < g_variant_n_children(children); ++i) {
    GVariant* child = g_variant_get_variant(g_variant_get_child_value(children, i));
    MenuEntry entry{};
    GVariant* properties = nullptr;
    g_variant_get(child, "(i@a{sv}@av)", &entry.id, &properties, nullptr);
    const char* text = nullptr;
    if (g_variant_lookup(properties, "label", "&s", &text)) entry.label = text;
    if (g_variant_lookup(properties, "type", "&s", &text)) entry.type = text;
    entries.push_back(entry);
    g_variant_unref(properties);
    g_variant_unref(child);
  }
  g_variant_unref(children);
  g_variant_unref(root);
  g_variant_unref(layout);
  return entries;
}

void click(TrayHost& host, const std::string& item, int id) {
  GVariant* reply = host.call(item, Tray::menuPath, "com.canonical.dbusmenu", "Event",
                              g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u));
  if (reply != nullptr) g_variant_unref(reply);
}

TEST(Tray, ServesTheHostAndQuitsTheShellOnce) {
  bridge::Registry registry;
  std::vector<std::string> hooks;
  registry.addShutdownHook([&]() -> Status {
    hooks.emplace_back("auth");
    return {};
  });
  registry.addShutdownHook([&]() -> Status {
    hooks.emplace_back("realtime");
    return fail("realtime stop failed");
  });
  auto created = DesktopShell::create(registry, ShellOptions{testing::fixtureAssets(), {}});
  ASSERT_TRUE(created) << created.error().text();
  DesktopShell& shell = **created;
  int overview = 0;
  int friends = 0;
  int quits = 0;
  shell.createTray(TrayActions{
      .openOverview = [&] { ++overview; },
      .openFriends = [&] { ++friends; },
      .quit =
          [&] {
            ++quits;
            shell.quit();
          },
  });
  const std::string item = shell.tray()->busName();

  // Without a watcher, and with no XEmbed tray on this display, nothing shows
  // the icon.
  ASSERT_TRUE(spinUntil([&] { return shell.tray()->hostKnown(); }));
  EXPECT_FALSE(shell.trayHostPresent());

  // The item registers with a watcher that appears, and again whenever one
  // appears anew.
  TrayHost host;
  host.appear();
  ASSERT_TRUE(spinUntil([&] { return host.registered.size() == 1; }));
  EXPECT_EQ(host.registered[0], item);
  EXPECT_TRUE(shell.trayHostPresent());
  host.leave();
  EXPECT_TRUE(spinUntil([&] { return !shell.trayHostPresent(); }));
  host.appear();
  ASSERT_TRUE(spinUntil([&] { return host.registered.size() == 2; }));
  EXPECT_EQ(host.registered[1], item);
  EXPECT_TRUE(shell.trayHostPresent());

  GVariant* tooltip = host.property(item, "ToolTip");
  ASSERT_NE(tooltip, nullptr);
  const char* title = nullptr;
  g_variant_get_child(tooltip, 2, "&s", &title);
  EXPECT_STREQ(title, "Tavonix - Play. Connect. Conquer.");
  g_variant_unref(tooltip);
  GVariant* pixmaps = host.property(item, "IconPixmap");
  ASSERT_NE(pixmaps, nullptr);
  ASSERT_EQ(g_variant_n_children(pixmaps), 1u);
  int width = 0;
  int height = 0;
  GVariant* pixels = nullptr;
  g_variant_get_child(pixmaps, 0, "(ii@ay)", &width, &height, &pixels);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 32);
  EXPECT_EQ(g_variant_get_size(pixels), 32u * 32u * 4u);
  g_variant_unref(pixels);
  g_variant_unref(pixmaps);
  GVariant* isMenu = host.property(item, "ItemIsMenu");
  ASSERT_NE(isMenu, nullptr);
  EXPECT_FALSE(g_variant_get_boolean(isMenu));
  g_variant_unref(isMenu);

  // A left click.
  GVariant* activated =
      host.call(item, Tray::itemPath, "org.kde.StatusNotifierItem", "Activate", g_variant_new("(ii)", 0, 0));
  ASSERT_NE(activated, nullptr);
  g_variant_unref(activated);
  EXPECT_TRUE(spinUntil([&] { return friends == 1; }));

  const std::vector<MenuEntry> entries = menuEntries(host, item);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].label, "Übersicht öffnen");
  EXPECT_EQ(entries[1].label, "Freunde öffnen");
  EXPECT_EQ(entries[2].type, "separator");
  EXPECT_EQ(entries[3].label, "Tavonix beenden");
  click(host, item, entries[0].id);
  EXPECT_TRUE(spinUntil([&] { return overview == 1; }));
  click(host, item, entries[1].id);
  EXPECT_TRUE(spinUntil([&] { return friends == 2; }));

  // Quitting twice runs the hooks once, in reverse order, the failing one
  // not stopping the rest; the loop then ends at once.
  click(host, item, entries[3].id);
  click(host, item, entries[3].id);
  EXPECT_TRUE(spinUntil([&] { return quits == 2; }));
  EXPECT_EQ(hooks, (std::vector<std::string>{"realtime", "auth"}));
  EXPECT_TRUE(shell.run());
  EXPECT_EQ(shell.tray(), nullptr);
}

TEST(Tray, PagesLearnWhetherATrayHostShowsTheIcon) {
  bridge::Registry registry;
  auto created = DesktopShell::create(registry, ShellOptions{testing::fixtureAssets(), {}});
  ASSERT_TRUE(created) << created.error().text();
  DesktopShell& shell = **created;
  // The sign-in window's page, the one loaded at start.
  WebKitWebView* auth = shell.window("auth").webView();
  ASSERT_TRUE(testing::waitForPage(auth));
  // Nothing is said before the tray knows.
  EXPECT_EQ(testing::runInPage(auth, "return String(window.tavonixTrayHost);"), "undefined");
  ASSERT_EQ(
      testing::runInPage(auth,
                         "window.told = [];"
                         "window.tavonix.onEvent('tavonix:shell:tray-host', (v) => window.told.push(v));"
                         "return 'listening';"),
      "listening");

  shell.createTray(TrayActions{});
  const auto told = [&] { return testing::runInPage(auth, "return JSON.stringify(window.told);"); };
  EXPECT_TRUE(spinUntil([&] { return told() == "[false]"; })) << told();
  EXPECT_EQ(testing::runInPage(auth, "return String(window.tavonixTrayHost);"), "false");

  TrayHost host;
  host.appear();
  EXPECT_TRUE(spinUntil([&] { return told() == "[false,true]"; })) << told();

  // A page loaded later is told at once.
  shell.window("auth").Reload();
  ASSERT_TRUE(testing::waitForPage(auth));
  EXPECT_TRUE(spinUntil(
      [&] { return testing::runInPage(auth, "return String(window.tavonixTrayHost);") == "true"; }));
}

TEST(Tray, IconPixmapIsArgbInNetworkOrder) {
  GdkPixbuf* image = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 2, 1);
  guint8* pixels = gdk_pixbuf_get_pixels(image);
  const guint8 rgba[] = {0x05, 0x6e, 0xec, 0xff, 0xc3, 0x44, 0xe8, 0x80};
  std::copy(std::begin(rgba), std::end(rgba), pixels);
  EXPECT_EQ(argb32BigEndian(image),
            (std::vector<std::uint8_t>{0xff, 0x05, 0x6e, 0xec, 0x80, 0xc3, 0x44, 0xe8}));
  g_object_unref(image);
}

}  // namespace
}  // namespace tavonix::shell
