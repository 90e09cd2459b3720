#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "bridge/registry.hpp"
#include "shell/desktop_session.hpp"

namespace tavonix::shell {
namespace {

using testing::runInPage;
using testing::sharedShell;
using testing::spinUntil;
using testing::waitForPage;

std::string callScript(bridge::MethodID method, const std::string& args) {
  return "try { return JSON.stringify(await window.tavonix.call(" + std::to_string(method) + ", " + args +
         ")); } catch (error) { return 'rejected: ' + error.message; }";
}

TEST(BridgeTransport, CallsFromThePageGetTheirReplies) {
  WebKitWebView* view = sharedShell().shell->window("auth").webView();
  ASSERT_TRUE(waitForPage(view));
  struct Case {
    const char* what;
    bridge::MethodID method;
    std::string args;
    std::string reply;
  };
  const Case cases[] = {
      {"a result", bridge::methodID("EchoService", "Echo"), R"(["grüß dich"])", R"("grüß dich")"},
      {"an error text", bridge::methodID("EchoService", "Fail"), R"(["SERVER_ID_REQUIRED"])",
       "rejected: SERVER_ID_REQUIRED"},
      {"arguments that do not fit", bridge::methodID("EchoService", "Echo"), "[42]",
       "rejected: Binding call failed: EchoService.Echo: argument 1: "},
      {"an unknown id", 12345u, "[]", "rejected: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string reply = runInPage(view, callScript(c.method, c.args));
    EXPECT_TRUE(reply.starts_with(c.reply)) << reply;
  }
  EXPECT_NE(runInPage(view, callScript(12345u, "[]")).find("unknown bound method"), std::string::npos);
}

TEST(BridgeTransport, CallIdsAreScopedByWindow) {
  // The same page code in two windows draws its ids independently; both
  // calls arrive and are answered.
  const bridge::MethodID echo = bridge::methodID("EchoService", "Echo");
  for (const char* name : {"friends", "overview"}) {
    WebKitWebView* view = sharedShell().shell->window(name).webView();
    ASSERT_TRUE(waitForPage(view));
    EXPECT_EQ(runInPage(view, callScript(echo, std::string("[\"") + name + "\"]")),
              std::string("\"") + name + "\"");
  }
}

TEST(BridgeTransport, ACancelledCallIsAbandonedAndRejected) {
  auto& shared = sharedShell();
  WebKitWebView* view = shared.shell->window("auth").webView();
  ASSERT_TRUE(waitForPage(view));
  shared.echo.started = false;
  shared.echo.cancelled = false;
  const std::string started = runInPage(
      view, "window.waiting = window.tavonix.call(" +
                std::to_string(bridge::methodID("EchoService", "Wait")) +
                ", []); window.outcome = window.waiting.then(() => 'resolved', (error) => 'rejected: ' + "
                "error.message); return window.waiting.callID;");
  ASSERT_FALSE(started.empty());
  ASSERT_TRUE(spinUntil([&] { return shared.echo.started.load(); }));
  EXPECT_EQ(runInPage(view, "window.tavonix.cancel(window.waiting.callID); return await window.outcome;"),
            "rejected: call cancelled");
  EXPECT_TRUE(spinUntil([&] { return shared.echo.cancelled.load(); }));
}

TEST(BridgeTransport, AnEventFromAnyThreadReachesEveryWindow) {
  auto& shared = sharedShell();
  for (const char* name : {"overview", "friends", "auth"}) {
    ASSERT_TRUE(waitForPage(shared.shell->window(name).webView())) << name;
  }
  std::thread sender([&] {
    shared.shell->Emit("tavonix:test:ping",
                       json::Value(json::Object{{"text", "</script>\u2028"}, {"sequence", 7}}));
  });
  sender.join();
  for (const char* name : {"overview", "friends", "auth"}) {
    WebKitWebView* view = shared.shell->window(name).webView();
    EXPECT_TRUE(spinUntil([&] { return runInPage(view, "return String(window.received.length);") == "1"; }))
        << name;
    EXPECT_EQ(runInPage(view, "return JSON.stringify(window.received[0]);"),
              "{\"text\":\"</script>\u2028\",\"sequence\":7}")
        << name;
    runInPage(view, "window.received.length = 0; return '';");
  }
}

}  // namespace
}  // namespace tavonix::shell
