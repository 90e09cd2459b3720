#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/uri_opener.hpp"
#include "shell/ui_thread.hpp"
#include "shell/window.hpp"
#include "shell/window_spec.hpp"

namespace tavonix::shell {

// A frameless GTK window holding one web view on the app's origin. The
// Window operations may be called from any thread: they run on the UI
// thread, and the caller waits for them.
//
// A window asked to show appears only once its page has reported that it
// shows its content ({"op": "ready"} from the page), so nobody sees an empty
// or half-drawn window; a page that does not report within readyWait gets
// its window anyway. A reload or a new page must report again.
class DesktopWindow final : public Window {
 public:
  // Decides a close through the window's own close control: true lets the
  // close go ahead; false means the handler has dealt with it (hidden the
  // window) and the close is cancelled.
  using CloseHandler = std::function<bool()>;

  // Created on the UI thread. related, when given, is the view whose web
  // process this window shares; otherwise the view starts in context. Links
  // away from the app's origin go to openExternal instead.
  DesktopWindow(const WindowSpec& spec, UiThread& ui, WebKitWebContext* context, WebKitWebView* related,
                WebKitUserContentManager* content, platform::UriOpener openExternal,
                std::chrono::milliseconds readyWait);
  ~DesktopWindow() override;
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  void Hide() override;
  void Show() override;
  void Focus() override;
  void Reload() override;
  void Unload() override;
  void Unmaximise() override;
  void Unfullscreen() override;
  void SetSize(int width, int height) override;
  void Centre() override;
  // Shown, or asked to show and waiting for its page.
  bool IsVisible() const override;

  const WindowSpec& spec() const { return spec_; }
  GtkWindow* gtkWindow() const { return GTK_WINDOW(window_); }
  WebKitWebView* webView() const { return view_; }

  // Set on the UI thread before the loop runs.
  void setCloseHandler(CloseHandler handler) { onClose_ = std::move(handler); }
  // Loads the start page (the window stays as it is).
  void loadStartPage();
  // A window hidden at start has no page until it is shown or this is
  // called; then it loads its start page. UI thread.
  void loadPageIfNone();
  // Whether the window holds its page (not before it first loads, nor once
  // unloaded). UI thread.
  bool hasPage() const { return !pageClosed_; }
  // Runs once, on the UI thread, when the window has first come on the screen.
  void setOnFirstReveal(std::function<void()> action) { onFirstReveal_ = std::move(action); }

 private:
  struct Press {
    guint button;
    int xRoot;
    int yRoot;
    guint32 time;
  };

  static gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean onButtonPress(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);
  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static void onWindowMessage(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self);
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);

  void handleWindowMessage(std::string_view text);
  void centreNow();
  // UI thread only.
  void showWhenReady();
  void unloadPage();
  void unloadSoon();
  void keepPage();
  void showNow();
  void conceal();
  void reveal();
  void unshape();
  void pageStarting();
  void cancelReadyWait();
  void firstRevealed();

  const WindowSpec& spec_;
  UiThread& ui_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  platform::UriOpener openExternal_;
  CloseHandler onClose_;
  std::optional<Press> lastPress_;
  // A size asked for but not yet confirmed by the window system, so that
  // centring right after SetSize uses the new size.
  std::optional<std::pair<int, int>> pendingSize_;
  // No page: not loaded yet (a window hidden at start) or unloaded after a
  // close that went ahead; showing the window starts it afresh.
  bool pageClosed_ = false;
  std::function<void()> onFirstReveal_;
  std::chrono::milliseconds readyWait_;
  // The page has reported that it shows its content.
  bool pageReady_ = false;
  // A load has started and not yet replaced the old page, whose reports no
  // longer count.
  bool awaitingCommit_ = true;
  // Asked to show while the page was not ready; the source that shows the
  // window when the page takes too long.
  bool showPending_ = false;
  bool focusPending_ = false;
  guint readyWaitSource_ = 0;
  // Mapped but kept off the screen until its page has painted.
  guint revealSource_ = 0;
  // An unload asked for, which waits until the page has heard back.
  guint unloadSource_ = 0;
};

}  // namespace tavonix::shell
