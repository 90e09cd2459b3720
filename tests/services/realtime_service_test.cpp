/*
 * Runs RealtimeService against a scripted platform and checks the statuses and snapshots it emits,
 * the stream requests it sends and the calls it makes to the notifications. A typical test builds
 * a Harness, scripts the answers before Start, waits for a recorded condition, stops the service
 * and then reads the recordings. The run works in the background while the test waits, so many
 * checks compare only the first few states. Exact counts are used where the run is held in a long
 * wait or has ended.
 */
#include "services/realtime_service.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support/eventually.hpp"
#include "support/realtime_fakes.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;
using testing::eventually;
using testing::FakeRealtimePlatform;
using testing::RecordingEvents;
using testing::RecordingNotifications;
using testing::ScriptedToken;
using testing::SnapshotMode;
using testing::StreamAnswer;
using Statuses = std::vector<models::RealtimeStatus>;

// A stream that stays quiet is given up after 300 ms, so a second stream request comes soon. Tests
// in which the wait must not run out take a copy and raise streamWait to 60 s. Designated
// initializers have to follow the order in which the struct declares its members.
RealtimeTiming shortTiming() {
  return {.streamWait = 300ms,
          .afterStreamEnd = 10ms,
          .pollingPause = 50ms,
          .retryBase = 10ms,
          .retryCap = 40ms,
          .snapshotDeadline = 5s};
}

std::vector<std::string> states(const Statuses& statuses) {
  std::vector<std::string> out;
  for (const auto& status : statuses) out.push_back(status.State);
  return out;
}

// The first n states, or all of them when there are fewer.
std::vector<std::string> firstStates(const Statuses& statuses, std::size_t n) {
  auto all = states(statuses);
  // A plain resize would pad a short list with empty strings. With n = 5 and three states the list
  // stays at three, so a failed comparison prints what was really recorded.
  all.resize(std::min(n, all.size()));
  return all;
}

// The test is "at least", because the run may add several statuses between two looks at the list.
auto atLeast(std::size_t n) {
  return [n](const Statuses& statuses) { return statuses.size() >= n; };
}

// Looks through the whole history, not just the newest status: once "connected" has been recorded
// this stays true, even if the service is retrying by then.
auto reaches(std::string state) {
  return [state](const Statuses& statuses) {
    return std::ranges::any_of(statuses, [&](const auto& status) { return status.State == state; });
  };
}

struct Harness {
  // Passing false for withNotifications gives the service a null pointer in place of the recorder.
  explicit Harness(RealtimeTiming timing = shortTiming(), bool withNotifications = true)
      : service(token.source(), withNotifications ? &notifications : nullptr, events, platform.url(),
                timing) {}

  // Stop, then wait for the run's exit step (the last status event).
  void stopAndWaitForExit() {
    // Stop itself emits one "stopped" and the run's exit step emits another status, hence the two
    // more. The size has to be read before Stop, or the first of them would already be counted:
    // with 2 statuses before, the wait ends at 4.
    const std::size_t before = events.statuses().size();
    service.Stop();
    ASSERT_TRUE(events.waitForStatuses(atLeast(before + 2)));
  }

  // The service is declared last because members are built in this order and its constructor takes
  // the four others. Destruction runs backwards, so the service goes first, while the fakes it
  // uses still exist.
  FakeRealtimePlatform platform;
  ScriptedToken token;
  RecordingEvents events;
  RecordingNotifications notifications;
  RealtimeService service;
};

TEST(RealtimeServiceTest, StartsStoppedAndStartWithoutSessionChangesNothing) {
  Harness h;
  EXPECT_EQ(h.service.Status().State, "stopped");
  EXPECT_EQ(h.service.Status().LastError, "");
  // Twenty characters ending in Z: a UTC time in whole seconds. A fraction or a numeric offset
  // would change the length.
  EXPECT_EQ(h.service.Status().UpdatedAt.size(), std::string("2026-05-01T10:00:00Z").size());
  EXPECT_TRUE(h.service.Status().UpdatedAt.ends_with("Z"));

  // The token is asked for inside Start, so its failure comes back as Start's own result, with no
  // status emitted and no notification started.
  h.token.fail("AUTH_REQUIRED");
  const auto started = h.service.Start();
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().text(), "AUTH_REQUIRED");
  EXPECT_EQ(h.service.Status().State, "stopped");
  EXPECT_TRUE(h.events.statuses().empty());
  EXPECT_TRUE(h.notifications.calls().empty());
  EXPECT_EQ(h.platform.snapshotRequests(), 0);
}

TEST(RealtimeServiceTest, EventTriggersSnapshotAndRaisesAfter) {
  Harness h;
  // The line starting with a colon is a stream comment and must be skipped. The id becomes the
  // sequence and the event name the trigger type of the snapshot it causes; the blank line
  // completes the event.
  h.platform.script({StreamAnswer::event(": hi\nid: 7\nevent: presence\ndata: {}\n\n")});
  ASSERT_TRUE(h.service.Start());
  ASSERT_TRUE(h.service.Start());  // a second Start joins the running one
  // connecting, connected, (event) connected, connected, (quiet wait) connected
  ASSERT_TRUE(h.events.waitForStatuses(atLeast(5)));
  h.stopAndWaitForExit();

  const Statuses statuses = h.events.statuses();
  EXPECT_EQ(firstStates(statuses, 5),
            (std::vector<std::string>{"connecting", "connected", "connected", "connected", "connected"}));
  EXPECT_EQ(statuses[1].Sequence, 0);
  EXPECT_EQ(statuses[2].Sequence, 7);
  // Two runs would have emitted "connecting" twice.
  EXPECT_EQ(std::ranges::count(states(statuses), "connecting"), 1);

  const auto snapshots = h.events.snapshots();
  ASSERT_GE(snapshots.size(), 3u);
  EXPECT_EQ(snapshots[0].TriggerType, "snapshot");
  EXPECT_EQ(snapshots[0].Sequence, 0);
  EXPECT_EQ(snapshots[1].TriggerType, "presence");
  EXPECT_EQ(snapshots[1].Sequence, 7);
  EXPECT_EQ(snapshots[1].Snapshot.SelfPresence.UserID, "me");
  EXPECT_TRUE(snapshots[1].ReceivedAt.ends_with("Z"));
  // The quiet wait that follows polls with the sequence seen so far.
  EXPECT_EQ(snapshots[2].TriggerType, "poll");
  EXPECT_EQ(snapshots[2].Sequence, 7);

  const auto streams = h.platform.streamRequests();
  ASSERT_GE(streams.size(), 2u);
  EXPECT_EQ(streams[0].target, "/api/v1/realtime/stream");
  EXPECT_EQ(streams[1].target, "/api/v1/realtime/stream?after=7");
  EXPECT_EQ(streams[0].header("Authorization"), "Bearer tok");

  // The notifications start and stop with the service and see every
  // snapshot, each followed by a wake-up.
  const auto calls = h.notifications.calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "start");
  EXPECT_EQ(std::ranges::count(calls, "start"), 1);
  EXPECT_EQ(std::ranges::count(calls, "stop"), 1);
  std::vector<std::string> observed;
  // Takes the text after "observe ", which is 8 characters long, and requires "wake" as the very
  // next call. The bounds check comes first because an "observe" at the end of the list has no
  // successor.
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (!calls[i].starts_with("observe ")) continue;
    observed.push_back(calls[i].substr(8));
    ASSERT_LT(i + 1, calls.size());
    EXPECT_EQ(calls[i + 1], "wake");
  }
  std::vector<std::string> emitted;
  for (const auto& update : h.events.snapshots()) emitted.push_back(update.Snapshot.GeneratedAt);
  EXPECT_EQ(observed, emitted);
}

TEST(RealtimeServiceTest, LowerIdKeepsLastSequenceButIsReported) {
  Harness h;
  // The ids are 9, 4 and none. The highest one stays the resume point, so the three later requests
  // ask for after=9, while the snapshot caused by id 4 still reports 4. The event without an id
  // reports the kept 9.
  h.platform.script({StreamAnswer::event("id: 9\n\n"), StreamAnswer::event("id: 4\nevent: x\n\n"),
                     StreamAnswer::event("data: 1\n\n")});
  ASSERT_TRUE(h.service.Start());
  // Four requests are needed because streams[3] is read below without a size check.
  ASSERT_TRUE(eventually([&] { return h.platform.streamRequests().size() >= 4; }));
  h.stopAndWaitForExit();

  const auto streams = h.platform.streamRequests();
  EXPECT_EQ(streams[1].query, "after=9");
  EXPECT_EQ(streams[2].query, "after=9");
  EXPECT_EQ(streams[3].query, "after=9");
  const auto snapshots = h.events.snapshots();
  ASSERT_GE(snapshots.size(), 4u);
  EXPECT_EQ(snapshots[2].Sequence, 4);
  EXPECT_EQ(snapshots[2].TriggerType, "x");
  EXPECT_EQ(snapshots[3].Sequence, 9);
  // An event without a name keeps an empty trigger type; the stream format's default name
  // "message" is not filled in.
  EXPECT_EQ(snapshots[3].TriggerType, "");
}

TEST(RealtimeServiceTest, QuietWaitPollsAndStreamEndReconnects) {
  struct Case {
    std::string name;
    StreamAnswer first;
  };
  // A stream that says nothing and one that closes at once must look the same from outside: one
  // poll, then a new request without "after", since no id was seen.
  for (const Case& row : {Case{"quiet", StreamAnswer::quiet()}, Case{"ended", StreamAnswer::end()}}) {
    SCOPED_TRACE(row.name);
    Harness h(shortTiming(), false);
    h.platform.script({row.first});
    ASSERT_TRUE(h.service.Start());
    ASSERT_TRUE(eventually([&] { return h.platform.streamRequests().size() >= 2; }));
    h.stopAndWaitForExit();

    EXPECT_EQ(firstStates(h.events.statuses(), 4),
              (std::vector<std::string>{"connecting", "connected", "connected", "connected"}));
    const auto snapshots = h.events.snapshots();
    ASSERT_GE(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[1].TriggerType, "poll");
    EXPECT_EQ(snapshots[1].Sequence, 0);
    EXPECT_EQ(h.platform.streamRequests()[1].target, "/api/v1/realtime/stream");
  }
}

TEST(RealtimeServiceTest, FailingStreamFallsBackToPolling) {
  Harness h;
  h.platform.script(
      {StreamAnswer::failure(503, R"({"error":{"code":"STREAM_DOWN","message":"maintenance"}})")});
  ASSERT_TRUE(h.service.Start());
  ASSERT_TRUE(eventually([&] { return h.platform.streamRequests().size() >= 2; }));
  h.stopAndWaitForExit();

  const Statuses statuses = h.events.statuses();
  // "polling" carries the stream's error, built from the envelope as code, colon, message. The
  // snapshot fetched in its place succeeds, which brings back "connected" and clears the error.
  EXPECT_EQ(firstStates(statuses, 4),
            (std::vector<std::string>{"connecting", "connected", "polling", "connected"}));
  EXPECT_EQ(statuses[2].LastError, "STREAM_DOWN: maintenance");
  EXPECT_EQ(statuses[3].LastError, "");
  const auto snapshots = h.events.snapshots();
  ASSERT_GE(snapshots.size(), 2u);
  EXPECT_EQ(snapshots[1].TriggerType, "poll-fallback");
}

TEST(RealtimeServiceTest, RetryingCarriesTheRightError) {
  struct Case {
    std::string name;
    StreamAnswer stream;
    // The number of the first snapshot request that fails. With 2, the snapshot taken on
    // connecting still succeeds and the refresh after the event or the stream end is the one that
    // fails.
    int snapshotsFailFrom;
    std::string error;
  };
  const Case cases[] = {
      {"stream and fallback fail: the stream's error",
       StreamAnswer::failure(503, R"({"error":{"code":"STREAM_DOWN","message":"maintenance"}})"), 1,
       "STREAM_DOWN: maintenance"},
      {"refresh after an event fails: the refresh's error", StreamAnswer::event("id: 3\nevent: presence\n\n"),
       2, "realtime snapshot request: SNAPSHOT_DOWN: nope"},
      {"refresh after a stream end fails", StreamAnswer::end(), 2,
       "realtime snapshot request: SNAPSHOT_DOWN: nope"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Harness h;
    h.platform.script({row.stream});
    h.platform.snapshotsFrom(row.snapshotsFailFrom, SnapshotMode::Fail);
    ASSERT_TRUE(h.service.Start());
    ASSERT_TRUE(h.events.waitForStatuses(reaches("retrying")));
    h.stopAndWaitForExit();

    const Statuses statuses = h.events.statuses();
    // No "polling" appears before "retrying" in the first row, because that state is reported only
    // once the fallback snapshot has worked.
    EXPECT_EQ(firstStates(statuses, 3), (std::vector<std::string>{"connecting", "connected", "retrying"}));
    EXPECT_EQ(statuses[2].LastError, row.error);
  }
}

TEST(RealtimeServiceTest, TokenErrorsRetryOrEndTheRun) {
  Harness h;
  ASSERT_TRUE(h.service.Start());
  ASSERT_TRUE(h.events.waitForStatuses(reaches("connected")));

  h.token.fail("SSO_UNREACHABLE: down");
  ASSERT_TRUE(h.events.waitForStatuses(reaches("retrying")));
  const Statuses retrying = h.events.statuses();
  EXPECT_EQ(retrying.back().State, "retrying");
  EXPECT_EQ(retrying.back().LastError, "SSO_UNREACHABLE: down");

  // The code is in lower case and in the middle of a longer text, yet it must end the run, where
  // the previous error only led to a retry.
  h.token.fail("account profile request: auth_required: session gone");
  ASSERT_TRUE(h.events.waitForStatuses(reaches("stopped")));
  // The exit step follows with the same state.
  ASSERT_TRUE(h.events.waitForStatuses(
      [](const Statuses& statuses) { return std::ranges::count(states(statuses), "stopped") >= 2; }));
  const Statuses ended = h.events.statuses();
  EXPECT_EQ(ended.back().State, "stopped");
  EXPECT_EQ(ended.back().LastError, "");
  EXPECT_EQ(h.service.Status().State, "stopped");
  // A lost session leaves the notifications running until Stop.
  EXPECT_EQ(std::ranges::count(h.notifications.calls(), "stop"), 0);

  // The run is over: Start begins a fresh one.
  h.token.fail(std::nullopt);
  const std::size_t streamsBefore = h.platform.streamRequests().size();
  ASSERT_TRUE(h.service.Start());
  // Exactly two: one for each Start. The retries of the first run must not have emitted
  // "connecting" again.
  ASSERT_TRUE(h.events.waitForStatuses(
      [](const Statuses& statuses) { return std::ranges::count(states(statuses), "connecting") == 2; }));
  ASSERT_TRUE(eventually([&] { return h.platform.streamRequests().size() > streamsBefore; }));
  EXPECT_EQ(h.platform.streamRequests().back().target, "/api/v1/realtime/stream");
  h.stopAndWaitForExit();
}

TEST(RealtimeServiceTest, StopEndsAWaitInFlight) {
  RealtimeTiming timing = shortTiming();
  timing.streamWait = 60s;
  Harness h(timing);
  ASSERT_TRUE(h.service.Start());
  ASSERT_TRUE(eventually([&] { return !h.platform.streamRequests().empty(); }));

  h.stopAndWaitForExit();  // long before the 60-second wait would end
  const Statuses statuses = h.events.statuses();
  // The run has exited, so the full list can be compared and not just its beginning.
  ASSERT_EQ(statuses.size(), 4u);
  EXPECT_EQ(states(statuses), (std::vector<std::string>{"connecting", "connected", "stopped", "stopped"}));
  EXPECT_EQ(h.notifications.calls().back(), "stop");

  // Stopping again re-emits "stopped" and stops the notifications again.
  h.service.Stop();
  // No wait is needed: Stop emits before it returns, and with no run left there is no exit step to
  // add a sixth status.
  EXPECT_EQ(h.events.statuses().size(), 5u);
  EXPECT_EQ(std::ranges::count(h.notifications.calls(), "stop"), 2);
  EXPECT_TRUE(h.service.ServiceShutdown());
  EXPECT_EQ(h.events.statuses().back().State, "stopped");
}

TEST(RealtimeServiceTest, StopDuringARefreshStaysStopped) {
  Harness h;
  h.platform.script({StreamAnswer::event("id: 1\n\n")});
  h.platform.snapshotsFrom(2, SnapshotMode::Hang);
  ASSERT_TRUE(h.service.Start());
  // The second snapshot request is the refresh for the event, and it hangs, so Stop arrives while
  // it is in flight. The refresh that is cut off must not add "retrying" after "stopped".
  ASSERT_TRUE(eventually([&] { return h.platform.snapshotRequests() >= 2; }));

  h.stopAndWaitForExit();
  const Statuses statuses = h.events.statuses();
  EXPECT_EQ(states(statuses), (std::vector<std::string>{"connecting", "connected", "stopped", "stopped"}));
  EXPECT_EQ(h.service.Status().State, "stopped");
}

TEST(RealtimeServiceTest, OldRunsExitLeavesANewRunRunning) {
  RealtimeTiming timing = shortTiming();
  timing.streamWait = 60s;
  Harness h(timing);
  // Both answers up front: a request is recorded before its answer is
  // chosen, so a script set after the first request could still go to it.
  h.platform.script({StreamAnswer::quiet(), StreamAnswer::event("id: 5\n\n")});
  ASSERT_TRUE(h.service.Start());
  ASSERT_TRUE(eventually([&] { return h.platform.streamRequests().size() == 1; }));

  h.service.Stop();
  ASSERT_TRUE(h.service.Start());
  // Old run: connecting, connected, stopped, and later its exit step; new
  // run: connecting, connected, (event) connected, connected.
  ASSERT_TRUE(h.events.waitForStatuses(atLeast(8)));
  // The three requests are the old run's, the new run's first and the one after its event. The new
  // run does not take over a sequence, so only the third has "after".
  ASSERT_TRUE(eventually([&] { return h.platform.streamRequests().size() >= 3; }));
  EXPECT_EQ(h.platform.streamRequests()[1].target, "/api/v1/realtime/stream");
  EXPECT_EQ(h.platform.streamRequests()[2].target, "/api/v1/realtime/stream?after=5");
  // The one "stopped" is from Stop. The old run's exit step also emits a status, but must not
  // report "stopped" over the new run.
  EXPECT_EQ(std::ranges::count(states(h.events.statuses()), "stopped"), 1);

  // Still the active run: Start does nothing, and the state is the new run's.
  const std::size_t before = h.events.statuses().size();
  ASSERT_TRUE(h.service.Start());
  EXPECT_EQ(h.events.statuses().size(), before);
  EXPECT_EQ(h.service.Status().State, "connected");
  EXPECT_EQ(h.service.Status().Sequence, 5);
  h.stopAndWaitForExit();
}

TEST(RealtimeServiceTest, SnapshotIsReturnedNotEmitted) {
  Harness h;
  const auto snapshot = h.service.Snapshot();
  ASSERT_TRUE(snapshot) << snapshot.error().text();
  EXPECT_EQ(snapshot->GeneratedAt, "g1");
  EXPECT_TRUE(h.events.snapshots().empty());

  h.platform.snapshots(SnapshotMode::Fail);
  const auto failed = h.service.Snapshot();
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().text(), "realtime snapshot request: SNAPSHOT_DOWN: nope");

  h.token.fail("AUTH_REQUIRED");
  EXPECT_EQ(h.service.Snapshot().error().text(), "AUTH_REQUIRED");
  // The successful and the failed snapshot each sent a request; the call without a token sent
  // none.
  EXPECT_EQ(h.platform.snapshotRequests(), 2);
}

}  // namespace
}  // namespace tavonix::services
