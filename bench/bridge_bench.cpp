// The bridge's round trip of a no-op bound method through the desktop
// transport (runtime script, script message with reply, dispatcher workers,
// reply on the UI thread) against a bare WebKitGTK script-message-with-reply
// loop that answers at once on the UI thread. Each iteration is a batch of
// calls made one after the other by the page, timed by the page. Needs a
// display.

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "bridge/dispatcher.hpp"
#include "bridge/registry.hpp"
#include "shell/application.hpp"
#include "shell/bridge_transport.hpp"
#include "shell/desktop_session.hpp"
#include "shell/ui_thread.hpp"

namespace tavonix::bench {
namespace {

constexpr int callsPerBatch = 200;

struct NoopService {
  void Noop() {}
};

// Both loops send the same message and read the reply the same way.
constexpr const char* page = R"(<!doctype html><html><body><script>
const message = () => JSON.stringify({ kind: 'call', id: 'bench', method: 1, args: [] });
const bare = () => window.webkit.messageHandlers.bare.postMessage(message()).then((reply) => JSON.parse(reply));
async function batch(send, calls) {
  const started = performance.now();
  for (let i = 0; i < calls; ++i) await send();
  return performance.now() - started;
}
</script></body></html>)";

struct Views {
  WebKitWebView* bare = nullptr;
  WebKitWebView* tavonix = nullptr;
};

Views* views = nullptr;
std::string tavonixSend;

void loadAndWait(WebKitWebView* view) {
  bool loaded = false;
  const gulong handler = g_signal_connect(
      view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer done) {
        if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(done) = true;
      }),
      &loaded);
  webkit_web_view_load_html(view, page, nullptr);
  while (!loaded) g_main_context_iteration(nullptr, TRUE);
  g_signal_handler_disconnect(view, handler);
}

// Milliseconds the page took for one batch of calls, or nothing when the script failed.
std::optional<double> runBatch(WebKitWebView* view, const std::string& send) {
  const std::string text = shell::testing::runInPage(
      view, "return await batch(" + send + ", " + std::to_string(callsPerBatch) + ");");
  double ms = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
  if (error != std::errc() || end != text.data() + text.size()) {
    std::cerr << "bench_bridge: " << text << "\n";
    return std::nullopt;
  }
  return ms;
}

void roundTrip(benchmark::State& state, bool bare) {
  WebKitWebView* view = bare ? views->bare : views->tavonix;
  const std::string send = bare ? "bare" : tavonixSend;
  for (auto _ : state) {
    const auto ms = runBatch(view, send);
    if (!ms) {
      state.SkipWithError("the page's batch failed");
      return;
    }
    state.SetIterationTime(*ms / 1000.0);
  }
  state.SetItemsProcessed(state.iterations() * callsPerBatch);
}

void bareRoundTrip(benchmark::State& state) {
  roundTrip(state, true);
}
void tavonixRoundTrip(benchmark::State& state) {
  roundTrip(state, false);
}

BENCHMARK(bareRoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(9);
BENCHMARK(tavonixRoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(9);

gboolean answerAtOnce(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), R"({"result":null})");
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  return TRUE;
}

WebKitWebView* newView(WebKitWebContext* context, WebKitUserContentManager* content) {
  return WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
}

}  // namespace
}  // namespace tavonix::bench

int main(int argc, char** argv) {
  using namespace tavonix;
  benchmark::Initialize(&argc, argv);
  if (auto opened = shell::openDisplay(); !opened) {
    std::cerr << "bench_bridge: " << opened.error().text() << "\n";
    return 1;
  }
  bench::NoopService noop;
  bridge::Registry registry;
  registry.bind<&bench::NoopService::Noop>("BenchService", "Noop", &noop);
  bridge::Dispatcher dispatcher(registry);
  shell::UiThread ui;
  shell::BridgeTransport transport(dispatcher, ui);
  bench::tavonixSend =
      "() => window.tavonix.call(" + std::to_string(bridge::methodID("BenchService", "Noop")) + ", [])";

  WebKitWebContext* context = webkit_web_context_new();
  WebKitUserContentManager* bareContent = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(bareContent, "bare", nullptr);
  g_signal_connect(bareContent, "script-message-with-reply-received::bare", G_CALLBACK(bench::answerAtOnce),
                   nullptr);
  WebKitUserContentManager* tavonixContent = webkit_user_content_manager_new();
  transport.attach(tavonixContent, "bench");

  // Both pages on screen, so neither is throttled as hidden.
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 400, 200);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  bench::Views views{bench::newView(context, bareContent), bench::newView(context, tavonixContent)};
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(views.bare), TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(views.tavonix), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  gtk_widget_show_all(window);
  bench::views = &views;
  bench::loadAndWait(views.bare);
  bench::loadAndWait(views.tavonix);
  // Warm up both paths before anything is timed.
  for (int i = 0; i < 3; ++i) {
    if (!bench::runBatch(views.bare, "bare") || !bench::runBatch(views.tavonix, bench::tavonixSend)) {
      std::cerr << "bench_bridge: the warm-up batch failed\n";
      return 1;
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ui.stop();
  dispatcher.close();
  gtk_widget_destroy(window);
  g_object_unref(bareContent);
  g_object_unref(tavonixContent);
  g_object_unref(context);
  return 0;
}
