#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "shell/window.hpp"

namespace tavonix::shell {

// A window without a screen: it keeps the state the operations would leave a
// real window in and logs every operation, for tests and for devhost. Safe to
// use from many threads.
class RecordingWindow final : public Window {
 public:
  struct State {
    bool visible = false;
    bool focused = false;
    bool centred = false;
    bool maximised = false;
    bool fullscreen = false;
    int width = 0;
    int height = 0;

    bool operator==(const State&) const = default;
  };

  // A window as the shell creates it: the given size, centred, normal state.
  RecordingWindow(int width, int height, bool visible);

  void Hide() override;
  void Show() override;
  void Focus() override;
  void Reload() override;
  void Unload() override;
  void Unmaximise() override;
  void Unfullscreen() override;
  void SetSize(int width, int height) override;
  void Centre() override;
  bool IsVisible() const override;

  // What the user can do to a window with its own controls.
  void Maximise();
  void Fullscreen();

  State state() const;
  // Operations in the order they came: "hide", "show", "focus", "reload",
  // "unload", "unmaximise", "unfullscreen", "size 620x700", "centre".
  std::vector<std::string> operations() const;
  void clearOperations();

 private:
  void record(std::string operation);

  mutable std::mutex mu_;
  State state_;
  std::vector<std::string> operations_;
};

}  // namespace tavonix::shell
