#include "shell/recording_window.hpp"

#include <utility>

namespace tavonix::shell {

RecordingWindow::RecordingWindow(int width, int height, bool visible) {
  state_.width = width;
  state_.height = height;
  state_.visible = visible;
  state_.centred = true;
}

void RecordingWindow::record(std::string operation) {
  operations_.push_back(std::move(operation));
}

void RecordingWindow::Hide() {
  std::lock_guard lock(mu_);
  state_.visible = false;
  state_.focused = false;
  record("hide");
}

void RecordingWindow::Show() {
  std::lock_guard lock(mu_);
  state_.visible = true;
  record("show");
}

void RecordingWindow::Focus() {
  std::lock_guard lock(mu_);
  // A hidden window cannot hold the focus.
  state_.focused = state_.visible;
  record("focus");
}

void RecordingWindow::Reload() {
  std::lock_guard lock(mu_);
  record("reload");
}

void RecordingWindow::Unload() {
  std::lock_guard lock(mu_);
  record("unload");
}

void RecordingWindow::Unmaximise() {
  std::lock_guard lock(mu_);
  state_.maximised = false;
  record("unmaximise");
}

void RecordingWindow::Unfullscreen() {
  std::lock_guard lock(mu_);
  state_.fullscreen = false;
  record("unfullscreen");
}

void RecordingWindow::SetSize(int width, int height) {
  std::lock_guard lock(mu_);
  state_.width = width;
  state_.height = height;
  // A resize keeps the top-left corner, so the window is no longer centred.
  state_.centred = false;
  record("size " + std::to_string(width) + "x" + std::to_string(height));
}

void RecordingWindow::Centre() {
  std::lock_guard lock(mu_);
  state_.centred = true;
  record("centre");
}

bool RecordingWindow::IsVisible() const {
  std::lock_guard lock(mu_);
  return state_.visible;
}

void RecordingWindow::Maximise() {
  std::lock_guard lock(mu_);
  state_.maximised = true;
  state_.centred = false;
}

void RecordingWindow::Fullscreen() {
  std::lock_guard lock(mu_);
  state_.fullscreen = true;
  state_.centred = false;
}

RecordingWindow::State RecordingWindow::state() const {
  std::lock_guard lock(mu_);
  return state_;
}

std::vector<std::string> RecordingWindow::operations() const {
  std::lock_guard lock(mu_);
  return operations_;
}

void RecordingWindow::clearOperations() {
  std::lock_guard lock(mu_);
  operations_.clear();
}

}  // namespace tavonix::shell
