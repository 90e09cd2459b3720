#include "services/shell_service.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "shell/recording_window.hpp"
#include "tavonix/build_config.hpp"

namespace tavonix::services {
namespace {

using shell::RecordingWindow;
using Ops = std::vector<std::string>;

const Ops presentSignIn = {"unmaximise", "unfullscreen", "size 620x700", "centre", "show", "focus"};

Ops concat(Ops a, const Ops& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

enum class Action { Login, Authenticated, OpenOverview, OpenFriends };

void run(ShellService& shell, Action action) {
  switch (action) {
    case Action::Login:
      shell.EnterLoginMode();
      break;
    case Action::Authenticated:
      shell.EnterAuthenticatedMode();
      break;
    case Action::OpenOverview:
      shell.OpenOverview();
      break;
    case Action::OpenFriends:
      shell.OpenFriends();
      break;
  }
}

struct Windows {
  RecordingWindow overview{1440, 900, false};
  RecordingWindow friends{360, 680, false};
  RecordingWindow auth{620, 700, true};
  ShellService shell{&overview, &friends, &auth, [](std::string_view) -> Status { return {}; }};

  void clear() {
    overview.clearOperations();
    friends.clearOperations();
    auth.clearOperations();
  }
};

// Tells of every operation before a recording window carries it out.
class ObservedWindow final : public shell::Window {
 public:
  using Observer = std::function<void(std::string_view)>;
  ObservedWindow(Observer observe, bool visible) : observe_(std::move(observe)), window_(360, 680, visible) {}

  void Hide() override {
    observe_("hide");
    window_.Hide();
  }
  void Show() override {
    observe_("show");
    window_.Show();
  }
  void Focus() override {
    observe_("focus");
    window_.Focus();
  }
  void Reload() override {
    observe_("reload");
    window_.Reload();
  }
  void Unload() override {
    observe_("unload");
    window_.Unload();
  }
  void Unmaximise() override {
    observe_("unmaximise");
    window_.Unmaximise();
  }
  void Unfullscreen() override {
    observe_("unfullscreen");
    window_.Unfullscreen();
  }
  void SetSize(int width, int height) override {
    observe_("size");
    window_.SetSize(width, height);
  }
  void Centre() override {
    observe_("centre");
    window_.Centre();
  }
  bool IsVisible() const override { return window_.IsVisible(); }

 private:
  Observer observe_;
  RecordingWindow window_;
};

TEST(ShellService, ModeTable) {
  struct Case {
    const char* name;
    std::vector<Action> before;
    Action action;
    std::int64_t mode;
    Ops overview, friends, auth;
    bool overviewVisible, friendsVisible, authVisible;
  };
  const Case cases[] = {
      {"login from none drops the hidden windows' pages",
       {},
       Action::Login,
       2,
       {"hide", "unload"},
       {"hide", "unload"},
       presentSignIn,
       false,
       false,
       true},
      {"authenticated from none reloads nothing and drops the sign-in page",
       {},
       Action::Authenticated,
       1,
       {},
       {"show", "focus"},
       {"hide", "unload"},
       false,
       true,
       false},
      {"authenticated from login reloads overview and friends",
       {Action::Login},
       Action::Authenticated,
       1,
       {"hide", "reload"},
       {"hide", "reload", "show", "focus"},
       {"hide", "unload"},
       false,
       true,
       false},
      {"login from authenticated reloads auth",
       {Action::Authenticated},
       Action::Login,
       2,
       {"hide", "unload"},
       {"hide", "unload"},
       concat({"reload"}, presentSignIn),
       false,
       false,
       true},
      {"login twice reloads nothing",
       {Action::Login},
       Action::Login,
       2,
       {"hide", "unload"},
       {"hide", "unload"},
       presentSignIn,
       false,
       false,
       true},
      {"authenticated twice reloads nothing",
       {Action::Authenticated},
       Action::Authenticated,
       1,
       {},
       {"show", "focus"},
       {"hide", "unload"},
       false,
       true,
       false},
      {"overview before sign-in shows the sign-in window",
       {},
       Action::OpenOverview,
       0,
       {},
       {},
       presentSignIn,
       false,
       false,
       true},
      {"overview in login mode shows the sign-in window",
       {Action::Login},
       Action::OpenOverview,
       2,
       {},
       {},
       presentSignIn,
       false,
       false,
       true},
      {"overview when signed in",
       {Action::Authenticated},
       Action::OpenOverview,
       1,
       {"show", "focus"},
       {},
       {},
       true,
       true,
       false},
      {"friends in login mode shows the sign-in window",
       {Action::Login},
       Action::OpenFriends,
       2,
       {},
       {},
       presentSignIn,
       false,
       false,
       true},
      {"friends when signed in",
       {Action::Authenticated},
       Action::OpenFriends,
       1,
       {},
       {"show", "focus"},
       {},
       false,
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Windows w;
    for (Action a : c.before) run(w.shell, a);
    w.clear();
    run(w.shell, c.action);
    EXPECT_EQ(w.shell.mode(), c.mode);
    EXPECT_EQ(w.overview.operations(), c.overview);
    EXPECT_EQ(w.friends.operations(), c.friends);
    EXPECT_EQ(w.auth.operations(), c.auth);
    EXPECT_EQ(w.overview.IsVisible(), c.overviewVisible);
    EXPECT_EQ(w.friends.IsVisible(), c.friendsVisible);
    EXPECT_EQ(w.auth.IsVisible(), c.authVisible);
  }
}

TEST(ShellService, OverviewBeforeSignInRestoresAMaximisedSignInWindow) {
  Windows w;
  w.auth.SetSize(1000, 800);
  w.auth.Maximise();
  w.auth.Fullscreen();
  w.shell.OpenOverview();
  RecordingWindow::State expected;
  expected.visible = true;
  expected.focused = true;
  expected.centred = true;
  expected.width = 620;
  expected.height = 700;
  EXPECT_EQ(w.auth.state(), expected);
  EXPECT_FALSE(w.overview.IsVisible());
}

TEST(ShellService, OnlyFriendsIsVisibleAfterSignInUntilTheOverviewIsOpened) {
  Windows w;
  w.shell.EnterLoginMode();
  w.shell.EnterAuthenticatedMode();
  EXPECT_FALSE(w.auth.IsVisible());
  EXPECT_FALSE(w.overview.IsVisible());
  EXPECT_TRUE(w.friends.state().focused);
  w.shell.OpenOverview();
  EXPECT_TRUE(w.overview.state().focused);
}

TEST(ShellService, SkipsAbsentWindows) {
  ShellService none(nullptr, nullptr, nullptr, [](std::string_view) -> Status { return {}; });
  none.EnterLoginMode();
  none.EnterAuthenticatedMode();
  none.OpenOverview();
  none.EnterLoginMode();
  none.OpenFriends();
  EXPECT_EQ(none.mode(), ShellService::modeLogin);

  RecordingWindow friends(360, 680, false);
  ShellService onlyFriends(nullptr, &friends, nullptr, [](std::string_view) -> Status { return {}; });
  onlyFriends.EnterLoginMode();
  onlyFriends.EnterAuthenticatedMode();
  EXPECT_EQ(friends.operations(), (Ops{"hide", "unload", "hide", "reload", "show", "focus"}));
}

TEST(ShellService, OpensTheFixedPagesThroughTheOpener) {
  std::vector<std::string> opened;
  Status answer;
  ShellService shell(nullptr, nullptr, nullptr, [&](std::string_view uri) -> Status {
    opened.emplace_back(uri);
    return answer;
  });
  EXPECT_TRUE(shell.OpenGameserverShop().has_value());
  EXPECT_TRUE(shell.OpenGamescomWebsite().has_value());
  EXPECT_EQ(opened,
            (std::vector<std::string>{std::string(build::shopURL), std::string(build::tradeFairURL)}));

  answer = fail(Error::wrap("open system browser", Error::code("no such file")));
  const Status failed = shell.OpenGamescomWebsite();
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().text(), "open system browser: no such file");
}

TEST(ShellService, SystemInfoComesFromThePlatformLayer) {
  Windows w;
  const models::SystemInfo info = w.shell.GetSystemInfo();
  EXPECT_EQ(info.TavonixVersion, build::version);
  EXPECT_GE(info.ProcessorCores, 1);
}

TEST(ShellService, ConcurrentSwitchesLeaveAValidMode) {
  Windows w;
  std::vector<std::jthread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i) run(w.shell, static_cast<Action>((t + i) % 4));
    });
  }
  threads.clear();
  w.shell.EnterAuthenticatedMode();
  EXPECT_EQ(w.shell.mode(), ShellService::modeAuthenticated);
  EXPECT_TRUE(w.friends.IsVisible());
  EXPECT_FALSE(w.auth.IsVisible());
}

TEST(ShellService, EveryArrangementRunsThroughTheArranger) {
  bool inside = false;
  int arrangements = 0;
  std::vector<std::string> outside;
  const auto observe = [&](std::string_view operation) {
    if (!inside) outside.emplace_back(operation);
  };
  ObservedWindow overview(observe, false);
  ObservedWindow friends(observe, false);
  ObservedWindow auth(observe, true);
  ShellService shell(
      &overview, &friends, &auth, [](std::string_view) -> Status { return {}; },
      [&](const std::function<void()>& work) {
        ++arrangements;
        inside = true;
        work();
        inside = false;
      });
  const Action actions[] = {Action::OpenOverview, Action::Login,       Action::Authenticated,
                            Action::OpenOverview, Action::OpenFriends, Action::Login};
  for (const Action action : actions) run(shell, action);
  EXPECT_EQ(arrangements, std::ssize(actions));
  EXPECT_TRUE(outside.empty()) << outside.size() << " operations outside, the first " << outside.front();
}

TEST(ShellService, ArrangementsFromManyThreadsDoNotInterleave) {
  // Signed in, opening the friends window shows it, then focuses it. Another
  // caller's steps between the two would be the fault; a slow Show gives
  // them every chance.
  std::mutex mu;
  std::vector<std::pair<std::thread::id, std::string>> seen;
  const auto observe = [&](std::string_view operation) {
    {
      const std::lock_guard lock(mu);
      seen.emplace_back(std::this_thread::get_id(), operation);
    }
    if (operation == "show") std::this_thread::sleep_for(std::chrono::microseconds(200));
  };
  ObservedWindow friends(observe, false);
  ShellService shell(nullptr, &friends, nullptr, [](std::string_view) -> Status { return {}; });
  shell.EnterAuthenticatedMode();
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&] {
        for (int i = 0; i < 50; ++i) shell.OpenFriends();
      });
    }
  }
  ASSERT_EQ(seen.size(), 2u + 4 * 50 * 2);
  for (std::size_t i = 0; i < seen.size(); i += 2) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].second, "show");
    EXPECT_EQ(seen[i + 1].second, "focus");
    EXPECT_EQ(seen[i].first, seen[i + 1].first);
  }
}

}  // namespace
}  // namespace tavonix::services
