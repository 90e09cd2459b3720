#pragma once

#include <gtk/gtk.h>

#include "core/error.hpp"

namespace tavonix::shell {

// Names the process, tunes the web processes' script engine, opens the
// display and gives the windows the application's class; once per process,
// later calls only tell whether the display is open. Every start that may
// show a window does this first.
Status openDisplay();

// The client as the desktop knows it: a GtkApplication under a fixed
// application id. Registering the id on the session bus decides whether this
// process is the running client or a second start, which only hands over to
// it. Lives on the UI thread; needs the display open.
class Application {
 public:
  // Without a session bus, or when the bus refuses the id, every start runs
  // on its own.
  explicit Application(const char* id);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Another process already runs the client.
  bool isSecondStart() const;
  // Asks the running client to bring its window to the front (GApplication's
  // activate, with the desktop's startup notification) and leaves the bus;
  // returns the exit status once the request has left this process.
  int handOver();
  // What the windows join when this process is the running client; nullptr
  // when it runs on its own.
  GtkApplication* primary() const;

 private:
  GtkApplication* app_;
  bool registered_ = false;
};

}  // namespace tavonix::shell
