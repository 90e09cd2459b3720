/*
 * Plays the realtime endpoints and the service's collaborators, so that tests can script streams,
 * snapshots and tokens. Server threads run answerStream() and answerSnapshot() while the test
 * thread changes the script or the mode; mu_ guards what they share, and changed_ wakes snapshot
 * requests that hang. The recording and token fakes have locks of their own.
 */
#include "support/realtime_fakes.hpp"

#include <thread>

namespace tavonix::testing {

using namespace std::chrono_literals;

FakeRealtimePlatform::FakeRealtimePlatform() {
  server_.handle([this](const RecordedRequest& request, httplib::Response& response) {
    if (request.path == "/api/v1/realtime/stream") {
      answerStream(response);
    } else if (request.path == "/api/v1/realtime/snapshot") {
      answerSnapshot(response);
    } else {
      response.status = 404;
    }
  });
}

FakeRealtimePlatform::~FakeRealtimePlatform() {
  {
    // Lets held streams and hanging snapshots return. server_ is the last member and so is
    // destroyed first, while the mutex and the script its handlers use still exist.
    std::lock_guard lock(mu_);
    closing_ = true;
  }
  changed_.notify_all();
}

void FakeRealtimePlatform::script(std::vector<StreamAnswer> answers) {
  std::lock_guard lock(mu_);
  script_.assign(answers.begin(), answers.end());
}

void FakeRealtimePlatform::snapshots(SnapshotMode mode) {
  {
    std::lock_guard lock(mu_);
    mode_ = mode;
    // Drops a switch still pending from snapshotsFrom(), which would otherwise override this mode
    // later. The notification below also releases a request that is already hanging, which then
    // answers in the new mode.
    switchAt_.reset();
  }
  changed_.notify_all();
}

void FakeRealtimePlatform::snapshotsFrom(int request, SnapshotMode mode) {
  std::lock_guard lock(mu_);
  // With request 3, the first two requests keep the old mode, and the third and later ones get the
  // new one.
  switchAt_.emplace(request, mode);
}

std::vector<RecordedRequest> FakeRealtimePlatform::streamRequests() const {
  std::vector<RecordedRequest> streams;
  for (RecordedRequest& request : server_.requests()) {
    // requests() returned a copy, so moving out of it leaves the server's record intact.
    if (request.path == "/api/v1/realtime/stream") streams.push_back(std::move(request));
  }
  return streams;
}

int FakeRealtimePlatform::snapshotRequests() const {
  std::lock_guard lock(mu_);
  return snapshotCount_;
}

bool FakeRealtimePlatform::closing() const {
  std::lock_guard lock(mu_);
  return closing_;
}

void FakeRealtimePlatform::answerStream(httplib::Response& response) {
  // The default value is a quiet open stream, which is what remains once the script is used up.
  StreamAnswer answer;
  {
    std::lock_guard lock(mu_);
    if (!script_.empty()) {
      answer = std::move(script_.front());
      script_.pop_front();
    }
  }
  if (!answer.holdOpen) {
    response.status = answer.status;
    response.set_content(answer.body, answer.status == 200 ? "text/event-stream" : "application/json");
    return;
  }
  response.set_chunked_content_provider(
      "text/event-stream", [this, body = answer.body](std::size_t offset, httplib::DataSink& sink) {
        // The provider is called again after each successful write, with offset counting the bytes
        // sent so far, so the body goes out just once. It holds its own copy of the body because
        // it runs after answerStream() has returned.
        if (offset == 0 && !body.empty()) return sink.write(body.data(), body.size());
        // Comments keep the connection busy without ending the client's wait.
        while (!closing()) {
          if (!sink.write(":\n", 2)) return false;
          std::this_thread::sleep_for(10ms);
        }
        return false;
      });
}

void FakeRealtimePlatform::answerSnapshot(httplib::Response& response) {
  SnapshotMode mode;
  int number = 0;
  {
    std::unique_lock lock(mu_);
    number = ++snapshotCount_;
    if (switchAt_ && number >= switchAt_->first) {
      mode_ = switchAt_->second;
      switchAt_.reset();
    }
    mode = mode_;
    if (mode == SnapshotMode::Hang) {
      changed_.wait_for(lock, 30s, [this] { return closing_ || mode_ != SnapshotMode::Hang; });
      // Still Hang means that the wait ended by closing or after 30 s, and the request then fails
      // with 500.
      mode = mode_ == SnapshotMode::Hang ? SnapshotMode::Fail : mode_;
    }
  }
  if (mode == SnapshotMode::Fail) {
    response.status = 500;
    response.set_content(R"({"error":{"code":"SNAPSHOT_DOWN","message":"nope"}})", "application/json");
    return;
  }
  // The request number makes each snapshot recognisable: the third request carries "g3".
  response.set_content(R"({"snapshot":{"self_presence":{"user_id":"me","status":"online","updated_at":"t"},)"
                       R"("friends":[],"generated_at":"g)" +
                           std::to_string(number) + R"("}})",
                       "application/json");
}

Status RecordingNotifications::Start() {
  record("start");
  return {};
}

void RecordingNotifications::Stop() {
  record("stop");
}

void RecordingNotifications::ObserveSnapshot(const models::RealtimeSnapshot& snapshot) {
  record("observe " + snapshot.GeneratedAt);
}

void RecordingNotifications::Wake() {
  record("wake");
}

std::vector<std::string> RecordingNotifications::calls() const {
  std::lock_guard lock(mu_);
  return calls_;
}

void RecordingNotifications::record(std::string call) {
  std::lock_guard lock(mu_);
  calls_.push_back(std::move(call));
}

void ScriptedToken::fail(std::optional<std::string> error) {
  std::lock_guard lock(mu_);
  error_ = std::move(error);
}

std::function<Result<std::string>()> ScriptedToken::source() {
  return [this]() -> Result<std::string> {
    std::lock_guard lock(mu_);
    // The error is looked up on each call, so fail() also affects functions handed out earlier.
    // The qualified name is needed because the member fail() hides the free function.
    if (error_) return tavonix::fail(*error_);
    return std::string("tok");
  };
}

}  // namespace tavonix::testing
