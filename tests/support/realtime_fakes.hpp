#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error.hpp"
#include "models/realtime.hpp"
#include "services/realtime_notifications.hpp"
#include "support/fake_server.hpp"
#include "support/recording_events.hpp"

namespace tavonix::testing {

// How the fake answers one stream connection.
struct StreamAnswer {
  int status = 200;
  std::string body;
  // Keeps the connection open after the body, sending only comments, until
  // the client leaves.
  bool holdOpen = true;

  static StreamAnswer event(std::string block) { return {200, std::move(block), true}; }
  static StreamAnswer end() { return {200, "", false}; }
  static StreamAnswer quiet() { return {}; }
  static StreamAnswer failure(int status, std::string body) { return {status, std::move(body), false}; }
};

// How the fake answers a snapshot request.
enum class SnapshotMode { Ok, Fail, Hang };

// The customer API's realtime endpoints on loopback. Stream connections take
// the scripted answers in turn, then stay quiet; snapshots follow the mode.
class FakeRealtimePlatform {
 public:
  FakeRealtimePlatform();
  ~FakeRealtimePlatform();

  std::string url() const { return server_.url(); }
  void script(std::vector<StreamAnswer> answers);
  // Applies from the next snapshot request on; the n-th request (from 1) can
  // be given its own mode.
  void snapshots(SnapshotMode mode);
  void snapshotsFrom(int request, SnapshotMode mode);
  // Requests of one endpoint, as sent.
  std::vector<RecordedRequest> streamRequests() const;
  int snapshotRequests() const;

 private:
  void answerStream(httplib::Response& response);
  void answerSnapshot(httplib::Response& response);
  bool closing() const;

  mutable std::mutex mu_;
  std::condition_variable changed_;
  bool closing_ = false;
  std::deque<StreamAnswer> script_;
  SnapshotMode mode_ = SnapshotMode::Ok;
  std::optional<std::pair<int, SnapshotMode>> switchAt_;
  int snapshotCount_ = 0;
  FakeServer server_;
};

// The notifications side, recording each call as "start", "stop", "observe
// <generated_at>" or "wake".
class RecordingNotifications final : public services::RealtimeNotifications {
 public:
  Status Start() override;
  void Stop() override;
  void ObserveSnapshot(const models::RealtimeSnapshot& snapshot) override;
  void Wake() override;

  std::vector<std::string> calls() const;

 private:
  void record(std::string call);

  mutable std::mutex mu_;
  std::vector<std::string> calls_;
};

// A token source whose answer the test can change.
class ScriptedToken {
 public:
  // Ok while error is nullopt.
  void fail(std::optional<std::string> error);
  std::function<Result<std::string>()> source();

 private:
  std::mutex mu_;
  std::optional<std::string> error_;
};

}  // namespace tavonix::testing
