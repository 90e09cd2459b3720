#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "shell/desktop_session.hpp"

namespace tavonix::shell {
namespace {

using testing::runInPage;
using testing::sharedShell;
using testing::spinUntil;
using testing::waitForPage;

GdkRectangle workarea(GtkWindow* window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gtk_widget_get_window(GTK_WIDGET(window)));
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  return area;
}

bool placedAt(GtkWindow* window, int width, int height) {
  if (!gtk_widget_get_mapped(GTK_WIDGET(window))) return false;
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(window)), &x, &y);
  const GdkRectangle area = workarea(window);
  return gdk_window_get_width(gtk_widget_get_window(GTK_WIDGET(window))) == width &&
         gdk_window_get_height(gtk_widget_get_window(GTK_WIDGET(window))) == height &&
         x == area.x + (area.width - width) / 2 && y == area.y + (area.height - height) / 2;
}

TEST(DesktopWindow, OnlyTheSignInWindowShowsAtStartCentred) {
  DesktopShell& shell = *sharedShell().shell;
  GtkWindow* auth = shell.window("auth").gtkWindow();
  EXPECT_TRUE(spinUntil([&] { return placedAt(auth, 620, 700); }));
  EXPECT_TRUE(shell.window("auth").IsVisible());
  EXPECT_FALSE(shell.window("overview").IsVisible());
  EXPECT_FALSE(shell.window("friends").IsVisible());
  EXPECT_STREQ(gtk_window_get_title(auth), "Tavonix - Anmeldung");
  EXPECT_FALSE(gtk_window_get_decorated(auth));
  EXPECT_STREQ(webkit_web_view_get_uri(shell.window("auth").webView()), "tavonix://app/?window=auth");
  EXPECT_STREQ(webkit_web_view_get_uri(shell.window("overview").webView()), "tavonix://app/?window=main");
  EXPECT_STREQ(webkit_web_view_get_uri(shell.window("friends").webView()), "tavonix://app/?window=friends");
}

// The window manager gets the icon group's sizes to choose from, never the
// full-size image.
TEST(DesktopWindow, WindowsCarryTheApplicationIconInTheSizesOfItsIconGroup) {
  DesktopShell& shell = *sharedShell().shell;
  GtkWindow* auth = shell.window("auth").gtkWindow();
  ASSERT_TRUE(spinUntil([&] { return gtk_widget_get_realized(GTK_WIDGET(auth)); }));
  GdkAtom type = nullptr;
  int format = 0;
  int length = 0;
  guchar* data = nullptr;
  ASSERT_TRUE(gdk_property_get(gtk_widget_get_window(GTK_WIDGET(auth)),
                               gdk_atom_intern("_NET_WM_ICON", FALSE), GDK_NONE, 0, G_MAXLONG, FALSE, &type,
                               &format, &length, &data));
  // Format 32 arrives as longs: width, height, then the pixels, per image.
  const auto* values = reinterpret_cast<const long*>(data);
  const std::size_t count = static_cast<std::size_t>(length) / sizeof(long);
  std::vector<long> sizes;
  for (std::size_t i = 0; i + 1 < count; i += 2 + static_cast<std::size_t>(values[i] * values[i + 1])) {
    EXPECT_EQ(values[i], values[i + 1]);
    sizes.push_back(values[i]);
  }
  g_free(data);
  EXPECT_EQ(sizes, (std::vector<long>{256, 128, 64, 48, 32, 16}));
}

TEST(DesktopWindow, OperationsFromAWorkerRunOnTheUiThread) {
  DesktopWindow& friends = sharedShell().shell->window("friends");
  std::atomic<bool> visible = false;
  std::atomic<bool> finished = false;
  std::thread worker([&] {
    friends.Show();
    friends.SetSize(400, 600);
    friends.Centre();
    visible = friends.IsVisible();
    finished = true;
  });
  EXPECT_TRUE(spinUntil([&] { return finished.load(); }));
  worker.join();
  EXPECT_TRUE(visible);
  EXPECT_TRUE(spinUntil([&] { return placedAt(friends.gtkWindow(), 400, 600); }));

  // The same operations on the UI thread itself run at once.
  friends.Hide();
  EXPECT_FALSE(friends.IsVisible());
}

bool mapped(DesktopWindow& window) {
  return gtk_widget_get_mapped(GTK_WIDGET(window.gtkWindow()));
}

TEST(DesktopWindow, AWindowAppearsOnlyOnceItsPageSaysItShowsItsContent) {
  DesktopWindow& friends = sharedShell().shell->window("friends");
  WebKitWebView* view = friends.webView();
  ASSERT_TRUE(waitForPage(view));

  // A reload must report again, however quickly the window is shown after it.
  friends.Reload();
  friends.Show();
  EXPECT_FALSE(mapped(friends));
  EXPECT_TRUE(friends.IsVisible());
  EXPECT_TRUE(spinUntil([&] { return mapped(friends); }));
  friends.Hide();

  // A page that has loaded but not reported keeps its window hidden, even
  // when it is asked for the focus.
  constexpr const char* waiting = "tavonix://app/?window=friends&wait";
  webkit_web_view_load_uri(view, waiting);
  ASSERT_TRUE(spinUntil([&] { return g_strcmp0(webkit_web_view_get_uri(view), waiting) == 0; }));
  ASSERT_TRUE(waitForPage(view));
  friends.Show();
  friends.Focus();
  EXPECT_FALSE(mapped(friends));
  runInPage(view, "window.tavonix.window.ready(); return '';");
  EXPECT_TRUE(spinUntil([&] { return mapped(friends); }));

  // Hiding ends the wait: a later report does not bring the window up, and
  // neither does a request for the focus.
  friends.Hide();
  friends.Focus();
  EXPECT_FALSE(mapped(friends));
  runInPage(view, "window.stale = true; return '';");
  friends.Reload();
  friends.Show();
  friends.Hide();
  ASSERT_TRUE(spinUntil([&] {
    return runInPage(view, "return String(window.stale === undefined && window.received !== undefined);") ==
           "true";
  }));
  runInPage(view, "window.tavonix.window.ready(); return '';");
  EXPECT_FALSE(mapped(friends));
  EXPECT_FALSE(friends.IsVisible());

  friends.loadStartPage();
  ASSERT_TRUE(waitForPage(view));
}

TEST(DesktopWindow, SizeLimitsHoldWhateverIsAskedFor) {
  DesktopWindow& friends = sharedShell().shell->window("friends");
  friends.Show();
  friends.SetSize(900, 300);  // wider than 460, lower than 520
  EXPECT_TRUE(spinUntil([&] {
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(friends.gtkWindow()));
    return surface != nullptr && gdk_window_get_width(surface) == 460 &&
           gdk_window_get_height(surface) == 520;
  }));
  friends.Hide();
}

TEST(DesktopWindow, TheCloseHandlerDecidesWhatClosingDoes) {
  DesktopWindow& overview = sharedShell().shell->window("overview");
  ASSERT_TRUE(waitForPage(overview.webView()));
  int asked = 0;
  bool goAhead = false;
  overview.setCloseHandler([&] {
    ++asked;
    if (!goAhead) overview.Hide();
    return goAhead;
  });

  overview.Show();
  gtk_window_close(overview.gtkWindow());
  EXPECT_TRUE(spinUntil([&] { return asked == 1; }));
  EXPECT_FALSE(overview.IsVisible());
  EXPECT_STREQ(webkit_web_view_get_uri(overview.webView()), "tavonix://app/?window=main");

  // A close that goes ahead hides the window and unloads its page; showing
  // the window again starts the page afresh.
  goAhead = true;
  overview.Show();
  gtk_window_close(overview.gtkWindow());
  EXPECT_TRUE(spinUntil([&] { return asked == 2; }));
  EXPECT_FALSE(overview.IsVisible());
  EXPECT_TRUE(
      spinUntil([&] { return g_strcmp0(webkit_web_view_get_uri(overview.webView()), "about:blank") == 0; }));
  overview.Show();
  EXPECT_STREQ(webkit_web_view_get_uri(overview.webView()), "tavonix://app/?window=main");
  EXPECT_TRUE(waitForPage(overview.webView()));
  overview.Hide();
  overview.setCloseHandler({});
}

// An unloaded page stays unloaded until the window is shown or reloaded,
// which start it afresh.
TEST(DesktopWindow, AnUnloadedPageStartsAfreshOnShowOrReload) {
  DesktopWindow& overview = sharedShell().shell->window("overview");
  WebKitWebView* view = overview.webView();
  ASSERT_TRUE(waitForPage(view));
  const auto unloaded = [&] {
    return spinUntil([&] { return g_strcmp0(webkit_web_view_get_uri(view), "about:blank") == 0; });
  };
  overview.Unload();
  EXPECT_TRUE(unloaded());
  overview.Unload();
  overview.Reload();
  EXPECT_STREQ(webkit_web_view_get_uri(view), "tavonix://app/?window=main");
  EXPECT_TRUE(waitForPage(view));

  overview.Unload();
  EXPECT_TRUE(unloaded());
  overview.Show();
  EXPECT_STREQ(webkit_web_view_get_uri(view), "tavonix://app/?window=main");
  EXPECT_TRUE(spinUntil([&] { return mapped(overview); }));
  overview.Hide();
  EXPECT_TRUE(waitForPage(view));
}

// The page whose call hides its window and drops it hears back first.
TEST(DesktopWindow, APageThatAsksForItsOwnUnloadGetsTheAnswer) {
  DesktopWindow& overview = sharedShell().shell->window("overview");
  WebKitWebView* view = overview.webView();
  ASSERT_TRUE(waitForPage(view));
  const std::string call = "window.answer = 'waiting'; window.tavonix.call(" +
                           std::to_string(bridge::methodID("EchoService", "DropOverview")) +
                           ", []).then(() => { window.answer = 'answered'; }, (error) => { window.answer = "
                           "'rejected: ' + error.message; }); return '';";
  runInPage(view, call);
  std::string answer;
  EXPECT_TRUE(spinUntil([&] {
    if (g_strcmp0(webkit_web_view_get_uri(view), "about:blank") == 0) return true;
    answer = runInPage(view, "return window.answer;");
    return false;
  }));
  EXPECT_EQ(answer, "answered");
  overview.loadPageIfNone();
  EXPECT_TRUE(waitForPage(view));
}

TEST(DesktopWindow, PagesStayOnTheAppOriginAndWebLinksGoToTheBrowser) {
  auto& shared = sharedShell();
  WebKitWebView* view = shared.shell->window("friends").webView();
  ASSERT_TRUE(waitForPage(view));
  runInPage(view, "window.location.href = 'https://example.invalid/page'; return '';");
  EXPECT_TRUE(spinUntil([&] { return !shared.opener.snapshot().empty(); }));
  EXPECT_EQ(shared.opener.snapshot(), std::vector<std::string>{"https://example.invalid/page"});
  runInPage(view, "window.location.href = 'file:///etc/passwd'; return '';");
  spinUntil([&] { return false; }, std::chrono::milliseconds(200));
  EXPECT_STREQ(webkit_web_view_get_uri(view), "tavonix://app/?window=friends");
  EXPECT_EQ(shared.opener.snapshot().size(), 1u);
}

// Whatever LANG says (often "C" on servers and in CI), pages see the
// interface's language, and formatting by it works.
TEST(DesktopWindow, PagesSeeGermanAsTheirLanguage) {
  WebKitWebView* view = sharedShell().shell->window("friends").webView();
  ASSERT_TRUE(waitForPage(view));
  EXPECT_EQ(
      runInPage(
          view,
          "return navigator.language + ' ' + new Intl.NumberFormat(navigator.language).format(1234.5);"),
      "de-DE 1.234,5");
}

// Until a session is there the hidden windows have nothing to show: while
// only the sign-in window is on the screen they have no page. A window
// hidden at start gets its page when it is shown, and once it is on the
// screen the other one gets its page too, but not the sign-in window, whose
// page the session dropped.
TEST(DesktopWindow, HiddenWindowsLoadTheirPagesOnlyOnceOneOfThemIsOnTheScreen) {
  bridge::Registry registry;
  auto created = DesktopShell::create(registry, ShellOptions{testing::fixtureAssets(), {}});
  ASSERT_TRUE(created) << created.error().text();
  DesktopShell& shell = **created;
  DesktopWindow& friends = shell.window("friends");
  WebKitWebView* overview = shell.window("overview").webView();
  ASSERT_TRUE(spinUntil([&] { return mapped(shell.window("auth")); }));
  ASSERT_TRUE(waitForPage(shell.window("auth").webView()));
  spinUntil([] { return false; }, std::chrono::milliseconds(600));
  EXPECT_EQ(webkit_web_view_get_uri(overview), nullptr);
  EXPECT_EQ(webkit_web_view_get_uri(friends.webView()), nullptr);

  DesktopWindow& auth = shell.window("auth");
  auth.Hide();
  auth.Unload();
  friends.Show();
  EXPECT_STREQ(webkit_web_view_get_uri(friends.webView()), "tavonix://app/?window=friends");
  EXPECT_EQ(webkit_web_view_get_uri(overview), nullptr);
  ASSERT_TRUE(spinUntil([&] { return mapped(friends); }));
  ASSERT_TRUE(spinUntil([&] { return webkit_web_view_get_uri(overview) != nullptr; }));
  EXPECT_STREQ(webkit_web_view_get_uri(overview), "tavonix://app/?window=main");
  EXPECT_TRUE(waitForPage(overview));
  EXPECT_FALSE(shell.window("overview").IsVisible());
  // The sign-in page, dropped, is not among the pages loaded then.
  EXPECT_TRUE(
      spinUntil([&] { return g_strcmp0(webkit_web_view_get_uri(auth.webView()), "about:blank") == 0; }));
}

}  // namespace
}  // namespace tavonix::shell
