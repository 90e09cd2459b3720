#pragma once

#include <httplib.h>

#include <filesystem>
#include <string>

#include "bridge/dispatcher.hpp"
#include "event_hub.hpp"
#include "shell/recording_window.hpp"

namespace tavonix::devhost {

// The bridge over loopback HTTP, for browser tests of the real front end
// against the real services:
//   POST /bridge/call    {"id", "method", "args"} → {"id", "result"} or {"id", "error"}
//   POST /bridge/cancel  {"id"}
//   GET  /bridge/events  text/event-stream of every emitted event
//   GET  /devhost/windows  the virtual windows' state
//   POST /devhost/emit   {"name", "data"}: an event to every stream
// and the front end's files at /. Every bridge and devhost route needs the
// run's token (header X-Tavonix-Token; the event stream may take ?token=
// since EventSource sends no headers). Requests must name 127.0.0.1:<port> as
// Host, and a browser Origin other than http://127.0.0.1:<port> is refused,
// so no other site can reach the services through the user's browser.
class Server {
 public:
  struct Windows {
    const shell::RecordingWindow& overview;
    const shell::RecordingWindow& friends;
    const shell::RecordingWindow& auth;
  };

  Server(bridge::Dispatcher& dispatcher, EventHub& events, Windows windows, std::string token,
         const std::filesystem::path& frontend);

  // Binds 127.0.0.1:port (0: any free port); the bound port, or -1.
  int bind(int port);
  // Serves until stop(); call after bind().
  void serve();
  void stop();

 private:
  void route();
  bool authorised(const httplib::Request& request) const;
  httplib::Server::HandlerResponse screen(const httplib::Request& request, httplib::Response& response) const;

  bridge::Dispatcher& dispatcher_;
  EventHub& events_;
  Windows windows_;
  const std::string token_;
  httplib::Server http_;
  int port_ = -1;
};

}  // namespace tavonix::devhost
