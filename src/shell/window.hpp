#pragma once

namespace tavonix::shell {

// One of the three application windows, as the services see it. The desktop
// implementation hands every operation to the UI thread and waits for it; a
// recording implementation stands in for it in tests and in devhost.
class Window {
 public:
  virtual ~Window() = default;

  virtual void Hide() = 0;
  virtual void Show() = 0;
  virtual void Focus() = 0;
  virtual void Reload() = 0;
  // Drops the page of a hidden window, a moment later, so that the call of
  // that page which asked for it still gets its answer; the next Show or
  // Reload starts it afresh (and one before the moment keeps it).
  virtual void Unload() = 0;
  virtual void Unmaximise() = 0;
  virtual void Unfullscreen() = 0;
  virtual void SetSize(int width, int height) = 0;
  virtual void Centre() = 0;
  virtual bool IsVisible() const = 0;
};

}  // namespace tavonix::shell
