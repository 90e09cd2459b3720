#pragma once

// Helpers for tests that drive the real desktop shell inside
// with-desktop-session.sh: spinning the GTK main loop until something holds,
// running script in a page, and one shared shell over a test registry.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "bridge/registry.hpp"
#include "core/context.hpp"
#include "core/error.hpp"
#include "shell/desktop_shell.hpp"

namespace tavonix::shell::testing {

using namespace std::chrono_literals;

// Runs the main loop until done() holds or the time is up; whether it held.
inline bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Wakes the blocking iteration now and then, so done() is looked at again.
  const guint tick = g_timeout_add(
      10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!done() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(tick);
  return done();
}

// Runs body as an async function in the page and returns what it returns,
// as text; "exception: <message>" when it throws.
inline std::string runInPage(WebKitWebView* view, const std::string& body) {
  struct Outcome {
    bool done = false;
    std::string text;
  } outcome;
  webkit_web_view_call_async_javascript_function(
      view, body.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* out = static_cast<Outcome*>(data);
        GError* error = nullptr;
        JSCValue* value =
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (value == nullptr) {
          out->text = std::string("exception: ") + error->message;
          g_error_free(error);
        } else {
          char* text = jsc_value_to_string(value);
          out->text = text;
          g_free(text);
          g_object_unref(value);
        }
        out->done = true;
      },
      &outcome);
  spinUntil([&] { return outcome.done; });
  return outcome.text;
}

// Waits until the page has loaded and its runtime is there.
inline bool waitForPage(WebKitWebView* view) {
  return spinUntil([&] { return !webkit_web_view_is_loading(view); }) &&
         runInPage(view, "return typeof window.tavonix === 'object' && document.readyState;") == "complete";
}

// The fixture page: it records every "tavonix:test:*" event it receives and
// reports at once that it is ready to be shown, unless its address asks it
// to wait.
inline constexpr std::string_view fixtureIndex =
    "<!doctype html><html lang=\"de\"><head><meta charset=\"utf-8\"><title>Fixture</title>"
    "<script src=\"/fixture.js\"></script></head><body><p>Fixture</p></body></html>";
inline constexpr std::string_view fixtureScript =
    "window.received = [];\n"
    "window.tavonix.onEvent('tavonix:test:ping', (data) => window.received.push(data));\n"
    "if (!location.search.includes('wait')) window.tavonix.window.ready();\n";

inline AssetLookup fixtureAssets() {
  return [](std::string_view path) -> GBytes* {
    if (path == "index.html") return g_bytes_new_static(fixtureIndex.data(), fixtureIndex.size());
    if (path == "fixture.js") return g_bytes_new_static(fixtureScript.data(), fixtureScript.size());
    return nullptr;
  };
}

// The bound service of the tests.
class EchoService {
 public:
  std::string Echo(std::string text) { return text; }
  Status Fail(std::string text) { return fail(std::move(text)); }
  // Runs until the call is cancelled.
  Status Wait(const Context& ctx) {
    started = true;
    while (!ctx.done()) ctx.sleepFor(10s);
    cancelled = true;
    return fail(*ctx.err());
  }

  // Hides the overview window and drops its page, as the switch to the
  // signed-in windows does to the sign-in window whose page asks for it.
  void DropOverview() { dropOverview(); }

  std::atomic<bool> started = false;
  std::atomic<bool> cancelled = false;
  std::function<void()> dropOverview;
};

struct RecordingOpener {
  std::mutex mu;
  std::vector<std::string> opened;

  std::vector<std::string> snapshot() {
    std::lock_guard lock(mu);
    return opened;
  }
};

struct SharedShell {
  bridge::Registry registry;
  EchoService echo;
  RecordingOpener opener;
  std::unique_ptr<DesktopShell> shell;
};

// One shell for the suite: starting WebKit is the slow part. It is never
// torn down; the process ends with the suite.
inline SharedShell& sharedShell() {
  static SharedShell* shared = [] {
    auto* created = new SharedShell;
    created->registry.bind<&EchoService::Echo>("EchoService", "Echo", &created->echo);
    created->registry.bind<&EchoService::Fail>("EchoService", "Fail", &created->echo);
    created->registry.bind<&EchoService::Wait>("EchoService", "Wait", &created->echo);
    created->registry.bind<&EchoService::DropOverview>("EchoService", "DropOverview", &created->echo);
    created->echo.dropOverview = [created] {
      DesktopWindow& overview = created->shell->window("overview");
      overview.Hide();
      overview.Unload();
    };
    auto shell = DesktopShell::create(
        created->registry, ShellOptions{fixtureAssets(),
                                        [opener = &created->opener](std::string_view uri) -> Status {
                                          std::lock_guard lock(opener->mu);
                                          opener->opened.emplace_back(uri);
                                          return {};
                                        },
                                        // Never within a test: windows appear because their page said so.
                                        std::chrono::minutes(10)});
    if (!shell) throw std::runtime_error(shell.error().text());
    created->shell = std::move(*shell);
    // The suite works with every window's page; the client itself loads the
    // hidden windows' pages only once it needs them.
    for (const char* name : {"overview", "friends"}) created->shell->window(name).loadPageIfNone();
    return created;
  }();
  return *shared;
}

}  // namespace tavonix::shell::testing
