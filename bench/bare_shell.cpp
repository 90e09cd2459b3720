// The baseline of the desktop figures: a bare WebKitGTK program with the
// client's three windows (sizes and titles alike) sharing one web process,
// of which only the sign-in window shows, with a small static page in each.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <array>

namespace {

struct Spec {
  const char* title;
  int width;
  int height;
  bool visible;
};

constexpr std::array<Spec, 3> specs{{
    {"Bare", 1440, 900, false},
    {"Bare - Freunde", 360, 680, false},
    {"Bare - Anmeldung", 620, 700, true},
}};

constexpr const char* page = R"(<!doctype html><html lang="de"><head><meta charset="utf-8">
<style>body{background:#050912;color:#e8ecf4;font:15px sans-serif;margin:48px}
h1{font-size:28px}button{background:#3b6cf6;color:#fff;border:0;border-radius:8px;padding:12px 24px;font-size:16px}
</style></head><body><h1>Willkommen</h1><p>Melde dich mit deinem Konto an, um fortzufahren.</p>
<button>Anmelden</button></body></html>)";

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  WebKitWebContext* context = webkit_web_context_new();
  WebKitWebView* first = nullptr;
  for (const Spec& spec : specs) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), spec.title);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(window), spec.width, spec.height);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    auto* view = WEBKIT_WEB_VIEW(first == nullptr
                                     ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr)
                                     : g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", first, nullptr));
    if (first == nullptr) first = view;
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show(GTK_WIDGET(view));
    webkit_web_view_load_html(view, page, nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    if (spec.visible) gtk_widget_show(window);
  }
  gtk_main();
  g_object_unref(context);
  return 0;
}
