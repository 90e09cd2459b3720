#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "api/customer_client.hpp"
#include "bridge/event_sink.hpp"
#include "core/context.hpp"
#include "core/error.hpp"
#include "models/realtime.hpp"
#include "services/preamble.hpp"
#include "services/realtime_notifications.hpp"

namespace tavonix::services {

// The waits of the realtime loop; tests shorten them.
struct RealtimeTiming {
  // How long one stream connection waits for an event before a poll.
  std::chrono::milliseconds streamWait = std::chrono::seconds(10);
  // The pause after a stream that ended, so a closing server is not hammered.
  std::chrono::milliseconds afterStreamEnd = std::chrono::milliseconds(300);
  // The pause while polling stands in for a failing stream.
  std::chrono::milliseconds pollingPause = std::chrono::seconds(5);
  // Back-off after failures: doubles from the base up to the cap.
  std::chrono::milliseconds retryBase = std::chrono::seconds(1);
  std::chrono::milliseconds retryCap = std::chrono::seconds(15);
  // Deadline of one snapshot fetch.
  std::chrono::milliseconds snapshotDeadline = std::chrono::seconds(20);
};

// Keeps the front end's presence and friends list current: each stream event,
// quiet wait or stream end triggers a fresh snapshot that is emitted as
// "tavonix:realtime:snapshot" and handed to the notifications; a failing
// stream falls back to polling. The connection state goes out as
// "tavonix:realtime:status". Safe for concurrent calls; one loop per run.
class RealtimeService {
 public:
  using Timing = RealtimeTiming;

  // notifications may be null.
  RealtimeService(TokenSource tokenForAPI, RealtimeNotifications* notifications, bridge::EventSink& events,
                  std::string apiBaseURL, Timing timing = {});
  RealtimeService(const RealtimeService&) = delete;
  RealtimeService& operator=(const RealtimeService&) = delete;
  // Cancels the run and waits for every loop to return.
  ~RealtimeService();

  // Starts a run unless one is active; a token failure is returned and
  // changes nothing.
  tavonix::Status Start();
  void Stop();
  models::RealtimeStatus Status() const;
  // A one-off snapshot; not emitted.
  Result<models::RealtimeSnapshot> Snapshot();
  // Stop at process exit.
  tavonix::Status ServiceShutdown();

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };

  void loop(const Context& run, std::uint64_t runID);
  // What the loop does after a failure: sleep the delay, then double it.
  bool backOff(const Context& run, std::chrono::milliseconds& delay) const;
  tavonix::Status refresh(const Context& run, std::string trigger, std::int64_t sequence);
  void exitRun(const Context& run, std::uint64_t runID);
  // Changes the state of the given run; a run that is no longer the current
  // one changes nothing, so a stopped service stays "stopped".
  void setRunState(std::uint64_t runID, std::string state, std::string lastError = {});
  // Caller holds mu_ for writing.
  void writeStatusLocked(std::string state, std::string lastError);
  void emitStatus();
  void startWorker(Context run, std::uint64_t runID);

  TokenSource tokenForAPI_;
  api::CustomerClient customer_;
  RealtimeNotifications* notifications_;
  bridge::EventSink& events_;
  Timing timing_;

  mutable std::shared_mutex mu_;
  bool running_ = false;
  Context::CancelFunc cancel_;
  std::uint64_t currentRun_ = 0;
  std::int64_t lastSequence_ = 0;
  models::RealtimeStatus status_;

  std::mutex workersMu_;
  std::vector<Worker> workers_;
};

// The service against the build's customer API.
RealtimeService NewRealtimeService(TokenSource tokenForAPI, RealtimeNotifications* notifications,
                                   bridge::EventSink& events);

}  // namespace tavonix::services
