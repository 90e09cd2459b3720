/*
 * Keeps one background loop per run that waits on the customer API's stream and answers a signal,
 * a quiet wait or a stream end with a fresh snapshot. The loop's snapshots go through refresh,
 * which hands them to the notifications and then emits them. running_ and currentRun_, both under
 * mu_, decide whose state changes count, so a loop that outlives Stop cannot overwrite the status
 * of a later run. Status events go out after mu_ is released, because emitStatus takes the lock
 * again.
 */
#include "services/realtime_service.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "api/sse_reader.hpp"
#include "core/time.hpp"
#include "tavonix/build_config.hpp"

namespace tavonix::services {

namespace {

constexpr std::string_view statusEvent = "tavonix:realtime:status";
constexpr std::string_view snapshotEvent = "tavonix:realtime:snapshot";

std::string nowUTC() {
  return formatRFC3339UTC(std::chrono::system_clock::now());
}

// Upper-cases a copy of the text, so the code is found in any letter case and anywhere in a longer
// message. The loop ends its run on it instead of retrying.
bool sessionMissing(const Error& error) {
  std::string upper = error.text();
  std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return upper.find("AUTH_REQUIRED") != std::string::npos;
}

}  // namespace

RealtimeService::RealtimeService(TokenSource tokenForAPI, RealtimeNotifications* notifications,
                                 bridge::EventSink& events, std::string apiBaseURL, Timing timing)
    : tokenForAPI_(std::move(tokenForAPI)),
      customer_(std::move(apiBaseURL)),
      notifications_(notifications),
      events_(events),
      timing_(timing),
      status_{"stopped", "", 0, nowUTC()} {}

RealtimeService::~RealtimeService() {
  Context::CancelFunc cancel;
  {
    std::unique_lock lock(mu_);
    cancel = std::exchange(cancel_, nullptr);
  }
  // Cancelling must come before the joins: a healthy loop returns only once its run is done, so
  // joining first could block forever.
  if (cancel) cancel();
  std::lock_guard lock(workersMu_);
  for (Worker& worker : workers_) worker.thread.join();
}

tavonix::Status RealtimeService::Start() {
  // Only a check that a token can be had; the loop fetches its own on each pass.
  if (auto token = tokenForAPI_(); !token) return fail(token.error());
  auto [run, cancel] = Context::background().withCancel();
  std::uint64_t runID = 0;
  {
    std::unique_lock lock(mu_);
    if (running_) return {};
    running_ = true;
    cancel_ = std::move(cancel);
    // The new number turns late setRunState calls of an earlier run into no-ops.
    runID = ++currentRun_;
    // Reset before the status is written, since writeStatusLocked copies this value into it.
    lastSequence_ = 0;
    writeStatusLocked("connecting", "");
  }
  emitStatus();
  if (notifications_ != nullptr) static_cast<void>(notifications_->Start());
  startWorker(std::move(run), runID);
  return {};
}

// Does not wait for the loop's thread; startWorker or the destructor joins it later. Without an
// active run there is nothing to cancel, yet "stopped" is still written and emitted.
void RealtimeService::Stop() {
  Context::CancelFunc cancel;
  {
    std::unique_lock lock(mu_);
    cancel = std::exchange(cancel_, nullptr);
    running_ = false;
    writeStatusLocked("stopped", "");
  }
  if (cancel) cancel();
  if (notifications_ != nullptr) notifications_->Stop();
  emitStatus();
}

models::RealtimeStatus RealtimeService::Status() const {
  std::shared_lock lock(mu_);
  return status_;
}

Result<models::RealtimeSnapshot> RealtimeService::Snapshot() {
  auto scope = tokenAndContext(tokenForAPI_, timing_.snapshotDeadline);
  if (!scope) return fail(scope.error());
  return customer_.RealtimeSnapshot(scope->ctx, scope->token);
}

tavonix::Status RealtimeService::ServiceShutdown() {
  Stop();
  return {};
}

void RealtimeService::startWorker(Context run, std::uint64_t runID) {
  // Shared with the thread, because the Worker entry can move inside the vector while the thread
  // still has to set the flag.
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::lock_guard lock(workersMu_);
  // Runs that have returned are joined here, so threads do not pile up over
  // many sign-ins.
  std::erase_if(workers_, [](Worker& worker) {
    if (!worker.finished->load()) return false;
    worker.thread.join();
    return true;
  });
  workers_.push_back(Worker{std::thread([this, run = std::move(run), runID, finished] {
                              loop(run, runID);
                              exitRun(run, runID);
                              finished->store(true);
                            }),
                            finished});
}

void RealtimeService::loop(const Context& run, std::uint64_t runID) {
  // A failed first snapshot is left to the loop's own fetches.
  static_cast<void>(refresh(run, "snapshot", 0));
  auto delay = timing_.retryBase;
  while (!run.done()) {
    auto token = tokenForAPI_();
    if (!token) {
      // A cancelled run is no failure, so it leaves without showing "retrying".
      if (token.error().is(Context::canceledError()) || run.done()) return;
      if (sessionMissing(token.error())) {
        setRunState(runID, "stopped");
        return;
      }
      setRunState(runID, "retrying", token.error().text());
      if (!backOff(run, delay)) return;
      continue;
    }

    std::int64_t after = 0;
    {
      std::shared_lock lock(mu_);
      after = lastSequence_;
    }
    setRunState(runID, "connected");
    auto signal = customer_.WaitRealtimeSignal(run.withTimeout(timing_.streamWait), *token, after);

    if (signal) {
      if (signal->Sequence > 0) {
        std::unique_lock lock(mu_);
        // Never moves backwards: after 7, a late signal 5 leaves 7, and the next wait asks for
        // what follows 7.
        lastSequence_ = std::max(lastSequence_, signal->Sequence);
      }
      if (auto refreshed = refresh(run, signal->Type, signal->Sequence); !refreshed) {
        setRunState(runID, "retrying", refreshed.error().text());
        if (!backOff(run, delay)) return;
        continue;
      }
      setRunState(runID, "connected");
      delay = timing_.retryBase;
      continue;
    }

    // Tested before the error is looked at, because cancelling the run also makes the wait fail.
    if (run.done()) return;
    const Error& failure = signal.error();
    const bool ended = failure.is(api::sseStreamEndedError());
    // A wait that times out only means a quiet stream. It polls once and reconnects at once, while
    // an ended stream pauses first.
    if (ended || failure.is(Context::deadlineExceededError())) {
      if (auto refreshed = refresh(run, "poll", after); !refreshed) {
        setRunState(runID, "retrying", refreshed.error().text());
        if (!backOff(run, delay)) return;
        continue;
      }
      setRunState(runID, "connected");
      if (ended && !run.sleepFor(timing_.afterStreamEnd)) return;
      delay = timing_.retryBase;
      continue;
    }

    // The stream failed but snapshots may still work. If so, the state is "polling" with the
    // stream's error; if not, "retrying" shows that same error, not the one from the snapshot.
    if (refresh(run, "poll-fallback", after)) {
      setRunState(runID, "polling", failure.text());
      if (!run.sleepFor(timing_.pollingPause)) return;
      delay = timing_.retryBase;
      continue;
    }
    setRunState(runID, "retrying", failure.text());
    if (!backOff(run, delay)) return;
  }
}

// With the default timing, failures in a row sleep 1, 2, 4, 8, 15 and 15 seconds, as 16 is cut to
// the cap. False means the sleep was cut short and the loop must return.
bool RealtimeService::backOff(const Context& run, std::chrono::milliseconds& delay) const {
  const auto current = delay;
  delay = std::min(delay * 2, timing_.retryCap);
  return run.sleepFor(current);
}

// Fetches its own token rather than taking the one from before the wait. On failure nothing is
// observed or emitted.
tavonix::Status RealtimeService::refresh(const Context& run, std::string trigger, std::int64_t sequence) {
  auto token = tokenForAPI_();
  if (!token) return fail(token.error());
  auto snapshot = customer_.RealtimeSnapshot(run.withTimeout(timing_.snapshotDeadline), *token);
  if (!snapshot) return fail(snapshot.error());
  const models::RealtimeUpdate update{sequence, std::move(trigger), std::move(*snapshot), nowUTC()};
  if (notifications_ != nullptr) {
    notifications_->ObserveSnapshot(update.Snapshot);
    notifications_->Wake();
  }
  events_.Emit(snapshotEvent, json::toValue(update));
  return {};
}

void RealtimeService::exitRun(const Context& run, std::uint64_t runID) {
  {
    std::unique_lock lock(mu_);
    // False after Stop or once a newer run has begun, so the cancel function of that newer run is
    // not dropped here.
    if (running_ && currentRun_ == runID) {
      cancel_ = nullptr;
      running_ = false;
      if (!run.done()) writeStatusLocked("stopped", "");
    }
  }
  emitStatus();
}

void RealtimeService::setRunState(std::uint64_t runID, std::string state, std::string lastError) {
  {
    std::unique_lock lock(mu_);
    if (!running_ || currentRun_ != runID) return;
    writeStatusLocked(std::move(state), std::move(lastError));
  }
  emitStatus();
}

void RealtimeService::writeStatusLocked(std::string state, std::string lastError) {
  status_ = models::RealtimeStatus{std::move(state), std::move(lastError), lastSequence_, nowUTC()};
}

// Must be called without mu_ held: Status locks it, and a shared_mutex cannot be locked twice by
// one thread.
void RealtimeService::emitStatus() {
  events_.Emit(statusEvent, json::toValue(Status()));
}

// Builds the service directly in the caller's object, which matters because it can be neither
// copied nor moved.
RealtimeService NewRealtimeService(TokenSource tokenForAPI, RealtimeNotifications* notifications,
                                   bridge::EventSink& events) {
  return RealtimeService(std::move(tokenForAPI), notifications, events, std::string(build::apiBaseURL));
}

}  // namespace tavonix::services
