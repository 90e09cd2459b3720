#include "shell/desktop_window.hpp"

#include <array>
#include <utility>

#include "core/json/text.hpp"
#include "shell/asset_scheme.hpp"
#include "shell/permissions.hpp"

namespace tavonix::shell {

namespace {

constexpr std::string_view background = "#050912";
constexpr int unbounded = G_MAXSHORT;  // the largest size X11 accepts
// How long a newly mapped window stays see-through at most while its page
// paints its first frame.
constexpr guint revealWaitMs = 1000;
// How long an unloaded page stays: a call of the page that unloads it is
// answered once the call has returned, within milliseconds, and an answer to
// a page already gone is lost.
constexpr guint unloadDelayMs = 1000;
// Runs once the page has painted a frame in the mapped window: animation
// frames wait while a page is hidden, and the second one follows a painted
// frame, whose pixels reach this process before the message does.
constexpr const char* reportPainted =
    "requestAnimationFrame(() => requestAnimationFrame(() => "
    "webkit.messageHandlers.tavonixWindow.postMessage('{\"op\":\"painted\"}')));";

struct Edge {
  std::string_view name;
  GdkWindowEdge edge;
};
constexpr std::array<Edge, 8> edges{{
    {"n", GDK_WINDOW_EDGE_NORTH},
    {"s", GDK_WINDOW_EDGE_SOUTH},
    {"e", GDK_WINDOW_EDGE_EAST},
    {"w", GDK_WINDOW_EDGE_WEST},
    {"ne", GDK_WINDOW_EDGE_NORTH_EAST},
    {"nw", GDK_WINDOW_EDGE_NORTH_WEST},
    {"se", GDK_WINDOW_EDGE_SOUTH_EAST},
    {"sw", GDK_WINDOW_EDGE_SOUTH_WEST},
}};

// No accelerated compositing: the pages are plain documents, and its GL
// surfaces add a third to the web process's memory at rest.
WebKitSettings* newViewSettings() {
  return webkit_settings_new_with_settings(
      "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, "enable-developer-extras",
      FALSE, "enable-back-forward-navigation-gestures", FALSE, "javascript-can-open-windows-automatically",
      FALSE, "allow-file-access-from-file-urls", FALSE, "allow-universal-access-from-file-urls", FALSE,
      "enable-write-console-messages-to-stdout", FALSE, "zoom-text-only", FALSE, "enable-media-stream", TRUE,
      "enable-webrtc", TRUE, nullptr);
}

PermissionKind permissionKind(WebKitPermissionRequest* request) {
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    const bool video = webkit_user_media_permission_is_for_video_device(media) ||
                       webkit_user_media_permission_is_for_display_device(media);
    if (video) return PermissionKind::camera;
    return webkit_user_media_permission_is_for_audio_device(media) ? PermissionKind::microphone
                                                                   : PermissionKind::other;
  }
  if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) return PermissionKind::deviceLabels;
  return PermissionKind::other;
}

bool isWebLink(std::string_view uri) {
  return uri.starts_with("https://") || uri.starts_with("http://");
}

}  // namespace

DesktopWindow::DesktopWindow(const WindowSpec& spec, UiThread& ui, WebKitWebContext* context,
                             WebKitWebView* related, WebKitUserContentManager* content,
                             platform::UriOpener openExternal, std::chrono::milliseconds readyWait)
    : spec_(spec),
      ui_(ui),
      content_(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(content))),
      openExternal_(std::move(openExternal)),
      readyWait_(readyWait) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  g_object_ref_sink(window_);
  const std::string title(spec.title);
  gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
  gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
  gtk_window_set_resizable(GTK_WINDOW(window_), TRUE);
  gtk_window_set_default_size(GTK_WINDOW(window_), spec.width, spec.height);
  GdkGeometry limits{};
  limits.min_width = spec.minWidth;
  limits.min_height = spec.minHeight;
  limits.max_width = spec.maxWidth > 0 ? spec.maxWidth : unbounded;
  limits.max_height = spec.maxHeight > 0 ? spec.maxHeight : unbounded;
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &limits,
                                static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);

  GtkCssProvider* css = gtk_css_provider_new();
  const std::string rule = "window { background-color: " + std::string(background) + "; }";
  gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window_), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);

  WebKitSettings* settings = newViewSettings();
  if (related != nullptr) {
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related,
                                         "user-content-manager", content, "settings", settings, nullptr));
  } else {
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                         content, "settings", settings, nullptr));
  }
  g_object_unref(settings);
  GdkRGBA colour{};
  gdk_rgba_parse(&colour, std::string(background).c_str());
  webkit_web_view_set_background_color(view_, &colour);
  // No file drops onto the page.
  gtk_drag_dest_unset(GTK_WIDGET(view_));

  g_signal_connect(view_, "context-menu",
                   G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                                  gpointer) { return TRUE; }),
                   nullptr);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&DesktopWindow::onDecidePolicy), this);
  g_signal_connect(
      view_, "permission-request",
      G_CALLBACK(+[](WebKitWebView* view, WebKitPermissionRequest* request, gpointer) -> gboolean {
        const char* uri = webkit_web_view_get_uri(view);
        if (grantPermission(permissionKind(request), uri == nullptr ? "" : uri)) {
          webkit_permission_request_allow(request);
        } else {
          webkit_permission_request_deny(request);
        }
        return TRUE;
      }),
      nullptr);
  g_signal_connect(view_, "load-changed", G_CALLBACK(&DesktopWindow::onLoadChanged), this);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(&DesktopWindow::onButtonPress), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(&DesktopWindow::onDeleteEvent), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(&DesktopWindow::onConfigure), this);
  webkit_user_content_manager_register_script_message_handler(content_, "tavonixWindow");
  g_signal_connect(content_, "script-message-received::tavonixWindow",
                   G_CALLBACK(&DesktopWindow::onWindowMessage), this);

  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  gtk_widget_show(GTK_WIDGET(view_));
  if (spec.visibleAtStart) {
    loadStartPage();
  } else {
    pageClosed_ = true;
  }
}

DesktopWindow::~DesktopWindow() {
  keepPage();
  cancelReadyWait();
  reveal();
  g_signal_handlers_disconnect_by_data(content_, this);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(window_, this);
  webkit_user_content_manager_unregister_script_message_handler(content_, "tavonixWindow");
  gtk_widget_destroy(window_);
  g_object_unref(window_);
  g_object_unref(content_);
}

void DesktopWindow::loadStartPage() {
  keepPage();
  pageClosed_ = false;
  pageStarting();
  webkit_web_view_load_uri(view_, startURL(spec_.face).c_str());
}

void DesktopWindow::loadPageIfNone() {
  if (pageClosed_) loadStartPage();
}

void DesktopWindow::Hide() {
  ui_.run([&] {
    cancelReadyWait();
    reveal();
    gtk_widget_hide(window_);
  });
}

void DesktopWindow::Show() {
  ui_.run([&] {
    keepPage();
    if (pageClosed_) loadStartPage();
    showWhenReady();
  });
}

void DesktopWindow::Focus() {
  ui_.run([&] {
    // Presenting would show the window before its page is ready; a hidden
    // window comes up through Show, which waits for it.
    if (showPending_) {
      focusPending_ = true;
    } else if (gtk_widget_get_visible(window_)) {
      gtk_window_present(GTK_WINDOW(window_));
    }
  });
}

void DesktopWindow::Reload() {
  ui_.run([&] {
    keepPage();
    if (pageClosed_) {
      loadStartPage();
    } else {
      // At once: the load's own signal comes later than a Show that follows.
      pageStarting();
      webkit_web_view_reload(view_);
    }
  });
}

void DesktopWindow::Unload() {
  ui_.run([&] { unloadSoon(); });
}

void DesktopWindow::unloadSoon() {
  if (pageClosed_ || unloadSource_ != 0) return;
  unloadSource_ = g_timeout_add(
      unloadDelayMs,
      [](gpointer data) -> gboolean {
        auto* self = static_cast<DesktopWindow*>(data);
        self->unloadSource_ = 0;
        self->unloadPage();
        return G_SOURCE_REMOVE;
      },
      this);
}

void DesktopWindow::keepPage() {
  if (unloadSource_ != 0) g_source_remove(std::exchange(unloadSource_, 0));
}

void DesktopWindow::unloadPage() {
  keepPage();
  if (pageClosed_) return;
  cancelReadyWait();
  pageClosed_ = true;
  webkit_web_view_load_uri(view_, "about:blank");
}

void DesktopWindow::Unmaximise() {
  ui_.run([&] { gtk_window_unmaximize(GTK_WINDOW(window_)); });
}

void DesktopWindow::Unfullscreen() {
  ui_.run([&] { gtk_window_unfullscreen(GTK_WINDOW(window_)); });
}

void DesktopWindow::SetSize(int width, int height) {
  ui_.run([&] {
    pendingSize_ = std::pair{width, height};
    gtk_window_resize(GTK_WINDOW(window_), width, height);
  });
}

void DesktopWindow::Centre() {
  ui_.run([&] { centreNow(); });
}

bool DesktopWindow::IsVisible() const {
  bool visible = false;
  ui_.run([&] { visible = showPending_ || gtk_widget_get_visible(window_); });
  return visible;
}

void DesktopWindow::showWhenReady() {
  if (pageReady_) {
    showNow();
    return;
  }
  if (showPending_) return;
  showPending_ = true;
  readyWaitSource_ = g_timeout_add(
      static_cast<guint>(readyWait_.count()),
      [](gpointer data) -> gboolean {
        auto* self = static_cast<DesktopWindow*>(data);
        self->readyWaitSource_ = 0;
        self->showNow();
        return G_SOURCE_REMOVE;
      },
      this);
}

void DesktopWindow::showNow() {
  const bool focus = focusPending_;
  cancelReadyWait();
  if (!gtk_widget_get_visible(window_)) conceal();
  gtk_widget_show(window_);
  if (focus) gtk_window_present(GTK_WINDOW(window_));
  if (revealSource_ != 0) {
    webkit_web_view_evaluate_javascript(view_, reportPainted, -1, nullptr, nullptr, nullptr, nullptr,
                                        nullptr);
  }
}

// A hidden page paints nothing, so a window mapped as it is would show an
// empty frame until the page has painted: it is mapped with an empty shape
// (nothing of it on screen) and gets its full shape once the page reports a
// painted frame, or after revealWaitMs. Window systems without shapes show
// it at once, as before.
void DesktopWindow::conceal() {
  gtk_widget_realize(window_);
  cairo_region_t* nothing = cairo_region_create();
  gdk_window_shape_combine_region(gtk_widget_get_window(window_), nothing, 0, 0);
  cairo_region_destroy(nothing);
  revealSource_ = g_timeout_add(
      revealWaitMs,
      [](gpointer data) -> gboolean {
        auto* self = static_cast<DesktopWindow*>(data);
        self->revealSource_ = 0;
        self->unshape();
        self->firstRevealed();
        return G_SOURCE_REMOVE;
      },
      this);
}

void DesktopWindow::reveal() {
  if (revealSource_ == 0) return;
  g_source_remove(revealSource_);
  revealSource_ = 0;
  unshape();
}

void DesktopWindow::unshape() {
  gdk_window_shape_combine_region(gtk_widget_get_window(window_), nullptr, 0, 0);
}

void DesktopWindow::firstRevealed() {
  if (onFirstReveal_) std::exchange(onFirstReveal_, nullptr)();
}

void DesktopWindow::pageStarting() {
  pageReady_ = false;
  awaitingCommit_ = true;
}

void DesktopWindow::cancelReadyWait() {
  showPending_ = false;
  focusPending_ = false;
  if (readyWaitSource_ != 0) g_source_remove(readyWaitSource_);
  readyWaitSource_ = 0;
}

void DesktopWindow::centreNow() {
  GdkDisplay* display = gtk_widget_get_display(window_);
  GdkWindow* surface = gtk_widget_get_window(window_);
  GdkMonitor* monitor = surface != nullptr ? gdk_display_get_monitor_at_window(display, surface) : nullptr;
  if (monitor == nullptr) monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return;
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  int width = 0;
  int height = 0;
  gtk_window_get_size(GTK_WINDOW(window_), &width, &height);
  if (pendingSize_) std::tie(width, height) = *pendingSize_;
  gtk_window_move(GTK_WINDOW(window_), area.x + (area.width - width) / 2,
                  area.y + (area.height - height) / 2);
}

gboolean DesktopWindow::onDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<DesktopWindow*>(data);
  bool goesAhead = false;
  if (self->onClose_) {
    goesAhead = self->onClose_();
  } else {
    gtk_widget_hide(self->window_);
  }
  if (goesAhead) {
    // The window object stays, so the services' references stay valid; the
    // page is unloaded as a closed window's would be.
    gtk_widget_hide(self->window_);
    self->unloadPage();
  }
  return TRUE;
}

gboolean DesktopWindow::onButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<DesktopWindow*>(data);
  if (event->type == GDK_BUTTON_PRESS) {
    self->lastPress_ =
        Press{event->button, static_cast<int>(event->x_root), static_cast<int>(event->y_root), event->time};
  }
  return FALSE;
}

gboolean DesktopWindow::onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer data) {
  auto* self = static_cast<DesktopWindow*>(data);
  if (self->pendingSize_ && *self->pendingSize_ == std::pair{event->width, event->height}) {
    self->pendingSize_.reset();
  }
  return FALSE;
}

gboolean DesktopWindow::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                       WebKitPolicyDecisionType type, gpointer data) {
  auto* self = static_cast<DesktopWindow*>(data);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string_view uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool sameWindow = type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION;
  if (sameWindow && (isAppURI(uri) || (self->pageClosed_ && uri == "about:blank"))) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // Only the app's own pages are shown; web links open in the browser instead.
  if (isWebLink(uri)) self->openExternal_(uri);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void DesktopWindow::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<DesktopWindow*>(data);
  if (event == WEBKIT_LOAD_STARTED) self->pageStarting();
  if (event == WEBKIT_LOAD_COMMITTED) self->awaitingCommit_ = false;
}

void DesktopWindow::onWindowMessage(WebKitUserContentManager*, WebKitJavascriptResult* message,
                                    gpointer data) {
  JSCValue* value = webkit_javascript_result_get_js_value(message);
  if (!jsc_value_is_string(value)) return;
  char* text = jsc_value_to_string(value);
  static_cast<DesktopWindow*>(data)->handleWindowMessage(text);
  g_free(text);
}

void DesktopWindow::handleWindowMessage(std::string_view text) {
  const auto message = json::parse(text, json::Trailing::Reject);
  if (!message || !message->isObject()) return;
  const json::Value* op = message->find("op");
  if (op == nullptr || !op->isString()) return;
  GtkWindow* window = GTK_WINDOW(window_);
  const std::string& name = op->asString();
  if (name == "ready") {
    if (awaitingCommit_) return;
    pageReady_ = true;
    if (showPending_) showNow();
  } else if (name == "painted") {
    reveal();
    firstRevealed();
  } else if (name == "minimise") {
    gtk_window_iconify(window);
  } else if (name == "toggle-maximise") {
    if (gtk_window_is_maximized(window)) {
      gtk_window_unmaximize(window);
    } else {
      gtk_window_maximize(window);
    }
  } else if (name == "close") {
    gtk_window_close(window);
  } else if (name == "move" && lastPress_) {
    gtk_window_begin_move_drag(window, static_cast<gint>(lastPress_->button), lastPress_->xRoot,
                               lastPress_->yRoot, lastPress_->time);
  } else if (name == "resize" && lastPress_) {
    const json::Value* edge = message->find("edge");
    for (const Edge& candidate : edges) {
      if (edge != nullptr && edge->isString() && edge->asString() == candidate.name) {
        gtk_window_begin_resize_drag(window, candidate.edge, static_cast<gint>(lastPress_->button),
                                     lastPress_->xRoot, lastPress_->yRoot, lastPress_->time);
      }
    }
  }
}

}  // namespace tavonix::shell
