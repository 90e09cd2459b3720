// Runs the real tavonix-devhost binary and talks to it over loopback HTTP.

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "bridge/registry.hpp"
#include "core/json/text.hpp"

// POSIX leaves this declaration to the program. The child is started with it and so inherits the
// XDG_CONFIG_HOME set in SetUp.
extern char** environ;

namespace tavonix {
namespace {

using namespace std::chrono_literals;

// The devhost built next to this test binary (build/tests → build/devhost).
std::filesystem::path devhostBinary() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "devhost" /
         "tavonix-devhost";
}

// Gives each test its own devhost process and configuration directory. SetUp starts the binary and
// reads port and token from the line it prints, which every later request depends on; TearDown
// stops the process and deletes the directory.
class Devhost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(devhostBinary())) << devhostBinary();
    // This must happen before the spawn, since the child receives the environment as it is at that
    // moment.
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", config.c_str(), 1), 0);
    std::filesystem::create_directories(config);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, and the child drops the read
    // end it has no use for.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string binary = devhostBinary().string();
    // This directory is never created, so the devhost runs without frontend files; the 404 test
    // relies on that.
    const std::string missing = (config / "no-frontend").string();
    char* argv[] = {const_cast<char*>(binary.c_str()), const_cast<char*>("--frontend"),
                    const_cast<char*>(missing.c_str()), nullptr};
    ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write end. Otherwise fgets would wait forever if the child
    // exited without printing, because the pipe would never report end of file.
    close(out[1]);
    FILE* stream = fdopen(out[0], "r");
    char line[256] = {};
    ASSERT_NE(fgets(line, sizeof line, stream), nullptr);
    fclose(stream);
    char printed[128] = {};
    // The width 127 leaves room for the terminating zero in printed. Both conversions must
    // succeed, hence the 2.
    ASSERT_EQ(sscanf(line, "TAVONIX_DEVHOST http://127.0.0.1:%d/ token=%127s", &port, printed), 2) << line;
    token = printed;
    EXPECT_EQ(token.size(), 43u);
  }

  void TearDown() override {
    // If the spawn failed, pid is still -1, and kill with -1 would signal every process this user
    // may signal.
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
      // The devhost must handle SIGTERM and exit with 0; being killed by the signal makes
      // WIFEXITED false and fails the test.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::filesystem::remove_all(config);
  }

  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(30, 0);
    return c;
  }

  // Calls a bound method by its numeric id and returns the whole answer, including any error
  // member. args is pasted in as raw JSON, so it must be the text of an array. Without a response
  // the failure is recorded and a default Value comes back.
  json::Value call(std::string_view service, std::string_view method, std::string_view args = "[]") {
    const std::string body = R"({"id": "c1", "method": )" +
                             std::to_string(bridge::methodID(service, method)) + R"(, "args": )" +
                             std::string(args) + "}";
    auto response = client().Post("/bridge/call", {{"X-Tavonix-Token", token}}, body, "application/json");
    EXPECT_TRUE(response && response->status == 200);
    return response ? *json::parse(response->body, json::Trailing::Reject) : json::Value();
  }

  // The process id keeps test programs that run at the same time out of each other's directory.
  std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("devhost-test-" + std::to_string(getpid()));
  pid_t pid = -1;
  int port = 0;
  std::string token;
};

TEST_F(Devhost, ScreensHostOriginAndToken) {
  const std::string host = "127.0.0.1:" + std::to_string(port);
  struct Case {
    const char* name;
    httplib::Headers headers;
    int status;
  };
  // A missing or wrong token gives 401, while a foreign Host or Origin gives 403 even with the
  // right token. The host must match exactly: "localhost" with the correct port is refused. A
  // request without Origin passes, as the first row shows.
  const Case cases[] = {
      {"token", {{"X-Tavonix-Token", token}}, 200},
      {"own origin", {{"X-Tavonix-Token", token}, {"Origin", "http://" + host}}, 200},
      {"no token", {}, 401},
      {"wrong token", {{"X-Tavonix-Token", std::string(token.size(), 'A')}}, 401},
      {"token prefix", {{"X-Tavonix-Token", token.substr(0, 10)}}, 401},
      {"other host name", {{"X-Tavonix-Token", token}, {"Host", "localhost:" + std::to_string(port)}}, 403},
      {"rebound host", {{"X-Tavonix-Token", token}, {"Host", "evil.example"}}, 403},
      {"other origin", {{"X-Tavonix-Token", token}, {"Origin", "http://evil.example"}}, 403},
      {"other port", {{"X-Tavonix-Token", token}, {"Origin", "http://127.0.0.1:1"}}, 403},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto response = client().Get("/devhost/windows", c.headers);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, c.status);
  }
  // The event stream takes its token from the query instead of a header, and a wrong one is
  // refused in the same way.
  auto stream = client().Get("/bridge/events?token=wrong");
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->status, 401);
  auto call = client().Post("/bridge/call", R"({"id": "1", "method": 1, "args": []})", "application/json");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->status, 401);
}

TEST_F(Devhost, CallsReachTheServices) {
  EXPECT_EQ(json::write(call("ShellService", "EnterAuthenticatedMode")), R"({"id":"c1","result":null})");
  auto windows = client().Get("/devhost/windows", {{"X-Tavonix-Token", token}});
  ASSERT_TRUE(windows);
  const auto state = *json::parse(windows->body, json::Trailing::Reject);
  // The window state proves that the call took effect: friends is now shown with focus and auth is
  // hidden.
  EXPECT_EQ(*state.find("friends")->find("visible"), json::Value(true));
  EXPECT_EQ(*state.find("friends")->find("focused"), json::Value(true));
  EXPECT_EQ(*state.find("auth")->find("visible"), json::Value(false));
  EXPECT_EQ(*state.find("overview")->find("width"), json::Value(1440));

  const json::Value settings = call("SettingsService", "Load");
  EXPECT_EQ(*settings.find("result")->find("closeToTray"), json::Value(true));
  // Service errors travel inside a 200 answer, which call() insists on, so they are found in the
  // error member.
  const json::Value unknown = call("SettingsService", "Nope");
  EXPECT_NE(unknown.find("error")->asString().find("unknown bound method"), std::string::npos);
  const json::Value wrong = call("SettingsService", "Save", "[1]");
  EXPECT_NE(wrong.find("error")->asString().find("Binding call failed: SettingsService.Save"),
            std::string::npos);
}

TEST_F(Devhost, StreamsEventsAndAnswersMissingFilesInPlainText) {
  std::string received;
  std::thread reader([&] {
    auto c = client();
    c.Get("/bridge/events?token=" + token, [&](const char* data, std::size_t length) {
      received.append(data, length);
      // The event is emitted from inside the stream callback, once the connected line shows that
      // the subscription stands. Emitting earlier could lose it. The second condition stops
      // further emits after the event has begun to arrive.
      if (received.find(": connected") != std::string::npos && received.find("event:") == std::string::npos) {
        // A second client is needed because the first is still busy with the open stream.
        auto emitter = client();
        emitter.Post("/devhost/emit", {{"X-Tavonix-Token", token}},
                     R"({"name": "tavonix:realtime:status", "data": {"state": "connected"}})",
                     "application/json");
      }
      // Returning false ends the stream once a blank line follows "event:". While no event has
      // arrived, the inner find gives npos, the outer one does too, and reading goes on. Searching
      // the collected text copes with events split across chunks.
      return received.find("\n\n", received.find("event:")) == std::string::npos;
    });
  });
  // The reader thread writes received, so it may be inspected only after the join.
  reader.join();
  EXPECT_NE(received.find("event: tavonix:realtime:status\ndata: {\"state\":\"connected\"}\n\n"),
            std::string::npos)
      << received;

  auto page = client().Get("/index.html");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 404);
  // rfind at position 0 is a prefix test, so a charset after text/plain is allowed.
  EXPECT_EQ(page->get_header_value("Content-Type").rfind("text/plain", 0), 0u);
}

}  // namespace
}  // namespace tavonix
