// paint_watch TITLE COMMAND [ARG…]
//
// Starts COMMAND and watches the X display for its top-level window named
// TITLE: prints "pid <pid>" at once, "mapped <ms>" when that window is first
// mapped (shaped or not) and "painted <ms>" when it is
// first on the screen (mapped and not shaped to nothing) showing a drawn
// page (more than 16 colours, a blank window shows one or two, and light
// text: a background alone may have many), counted from
// just before the start. Then waits for COMMAND, passing SIGTERM and SIGINT
// on, and exits with its status.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t drawnColours = 16;
constexpr unsigned long lightLevel = 0xd0;
pid_t child = 0;

int ignoreErrors(Display*, XErrorEvent*) {
  return 0;
}

bool named(Display* display, Window window, const char* title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
  const bool same = std::strcmp(name, title) == 0;
  XFree(name);
  return same;
}

// Mapped windows only: not shaped to nothing.
bool onScreen(Display* display, Window window) {
  int count = 0;
  int ordering = 0;
  XRectangle* rectangles = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
  if (rectangles != nullptr) XFree(rectangles);
  return count > 0;
}

// Light pixels: text on the dark pages of both programs. A page's background
// alone (a gradient has more than enough colours) does not count as drawn.
bool light(unsigned long pixel) {
  return ((pixel >> 16) & 0xff) >= lightLevel && ((pixel >> 8) & 0xff) >= lightLevel &&
         (pixel & 0xff) >= lightLevel;
}

bool drawn(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  std::vector<unsigned long> seen;
  bool text = false;
  for (int y = 0; y < image->height && !(text && seen.size() > drawnColours); ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y) & 0xffffff;
      text = text || light(pixel);
      if (seen.size() <= drawnColours && std::find(seen.begin(), seen.end(), pixel) == seen.end())
        seen.push_back(pixel);
    }
  }
  XDestroyImage(image);
  return text && seen.size() > drawnColours;
}

enum class Sight { none, mapped, painted };

Sight look(Display* display, const char* title) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
    return Sight::none;
  Sight sight = Sight::none;
  for (unsigned i = 0; i < count && sight != Sight::painted; ++i) {
    if (!named(display, children[i], title)) continue;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
      continue;
    sight = onScreen(display, children[i]) && drawn(display, children[i]) ? Sight::painted : Sight::mapped;
  }
  if (children != nullptr) XFree(children);
  return sight;
}

void passOn(int signal) {
  if (child > 0) kill(child, signal);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s TITLE COMMAND [ARG…]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "paint_watch: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(ignoreErrors);
  signal(SIGTERM, passOn);
  signal(SIGINT, passOn);

  const auto started = std::chrono::steady_clock::now();
  child = fork();
  if (child == 0) {
    execvp(argv[2], argv + 2);
    std::perror("paint_watch: exec");
    _exit(127);
  }
  std::printf("pid %d\n", child);
  std::fflush(stdout);

  const auto since = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  };
  int status = 0;
  bool exited = false;
  bool mapped = false;
  for (;;) {
    const Sight sight = look(display, argv[1]);
    if (!mapped && sight != Sight::none) {
      mapped = true;
      std::printf("mapped %.1f\n", since());
      std::fflush(stdout);
    }
    if (sight == Sight::painted) break;
    if (waitpid(child, &status, WNOHANG) == child) {
      exited = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!exited) {
    std::printf("painted %.1f\n", since());
    std::fflush(stdout);
    XCloseDisplay(display);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
