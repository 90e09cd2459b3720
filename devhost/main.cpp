// tavonix-devhost: the service graph of the desktop app without GTK, its
// bridge served over loopback HTTP for browser tests. Prints one line,
//   TAVONIX_DEVHOST http://127.0.0.1:<port>/ token=<token>
// and serves until SIGINT or SIGTERM. --schema prints the bound methods'
// schema for the front end's binding generator instead.

#include <pthread.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "app/service_graph.hpp"
#include "bridge/dispatcher.hpp"
#include "bridge/registry.hpp"
#include "core/base64.hpp"
#include "core/json/text.hpp"
#include "core/random.hpp"
#include "event_hub.hpp"
#include "server.hpp"
#include "shell/recording_window.hpp"

namespace {

using namespace tavonix;

struct Flags {
  int port = 0;
  std::filesystem::path frontend = TAVONIX_FRONTEND_DIST;
  bool schema = false;
};

std::optional<Flags> parseFlags(int argc, char** argv) {
  Flags flags;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--schema") {
      flags.schema = true;
    } else if (flag == "--port" && i + 1 < argc) {
      const std::string_view value = argv[++i];
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), flags.port);
      if (ec != std::errc() || end != value.data() + value.size() || flags.port < 0 || flags.port > 65535) {
        return std::nullopt;
      }
    } else if (flag == "--frontend" && i + 1 < argc) {
      flags.frontend = argv[++i];
    } else {
      return std::nullopt;
    }
  }
  return flags;
}

}  // namespace

int main(int argc, char** argv) {
  const auto flags = parseFlags(argc, argv);
  if (!flags) {
    std::cerr << "usage: tavonix-devhost [--port N] [--frontend DIR] [--schema]\n";
    return 2;
  }

  // Only the waiting main thread takes the quit signals.
  sigset_t quit;
  sigemptyset(&quit);
  sigaddset(&quit, SIGINT);
  sigaddset(&quit, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &quit, nullptr);

  shell::RecordingWindow overview(1440, 900, false);
  shell::RecordingWindow friends(360, 680, false);
  shell::RecordingWindow auth(620, 700, true);
  devhost::EventHub events;
  app::ServiceGraph graph(app::Windows{&overview, &friends, &auth}, events);
  bridge::Registry registry;
  graph.registerWith(registry);

  if (flags->schema) {
    std::cout << json::writeIndented(registry.schema()) << '\n';
    return 0;
  }

  const auto secret = randomBytes(32);
  if (!secret) {
    logLine("devhost: " + secret.error().text());
    return 1;
  }
  const std::string token = encodeBase64URL(*secret);

  bridge::Dispatcher dispatcher(registry);
  devhost::Server server(dispatcher, events, {overview, friends, auth}, token, flags->frontend);
  const int port = server.bind(flags->port);
  if (port < 0) {
    logLine("devhost: cannot listen on 127.0.0.1:" + std::to_string(flags->port));
    return 1;
  }
  std::cout << "TAVONIX_DEVHOST http://127.0.0.1:" << port << "/ token=" << token << std::endl;

  std::thread serving([&] { server.serve(); });
  int signal = 0;
  sigwait(&quit, &signal);

  events.close();
  server.stop();
  serving.join();
  dispatcher.close();
  registry.runShutdownHooks();
  return 0;
}
