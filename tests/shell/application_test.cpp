#include "shell/application.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/desktop_session.hpp"
#include "tavonix/build_config.hpp"

namespace tavonix::shell {
namespace {

using testing::spinUntil;

// An id of its own, so nothing else on the test's bus answers to it. GLib
// registers one application per process only, so one test covers it all.
constexpr const char* testID = "de.halvenkor.TavonixTest";

TEST(Application, WindowsJoinItActivationsRaiseThemAndItsQuitIsTheOrderlyQuit) {
  ASSERT_TRUE(openDisplay());
  EXPECT_STREQ(gdk_get_program_class(), build::applicationID);
  EXPECT_STREQ(g_get_prgname(), "tavonix");

  Application application(testID);
  ASSERT_FALSE(application.isSecondStart());
  ASSERT_NE(application.primary(), nullptr);
  bridge::Registry registry;
  std::vector<std::string> hooks;
  registry.addShutdownHook([&]() -> Status {
    hooks.emplace_back("auth");
    return {};
  });
  auto created =
      DesktopShell::create(registry, ShellOptions{testing::fixtureAssets(), {}, std::chrono::minutes(10)});
  ASSERT_TRUE(created) << created.error().text();
  DesktopShell& shell = **created;
  shell.joinApplication(application.primary());
  EXPECT_EQ(g_list_length(gtk_application_get_windows(application.primary())), 3u);

  // An activation (what a second start sends) while the sign-in window
  // shows brings that one to the front; nothing else is opened.
  int opened = 0;
  shell.setActivateAction([&] { ++opened; });
  DesktopWindow& auth = shell.window("auth");
  ASSERT_TRUE(spinUntil([&] { return gtk_widget_get_visible(GTK_WIDGET(auth.gtkWindow())) != FALSE; }));
  g_application_activate(G_APPLICATION(application.primary()));
  EXPECT_TRUE(spinUntil([&] { return gtk_window_is_active(auth.gtkWindow()) != FALSE; }));
  EXPECT_EQ(opened, 0);

  // With every window hidden the activate action decides what shows.
  auth.Hide();
  g_application_activate(G_APPLICATION(application.primary()));
  EXPECT_EQ(opened, 1);

  // The desktop's own "Quit" for the application, twice while the client
  // runs: the orderly quit, once. Running activates the application once
  // itself, which opens nothing.
  GActionGroup* actions = G_ACTION_GROUP(application.primary());
  ASSERT_TRUE(g_action_group_has_action(actions, "quit"));
  g_idle_add_once(
      [](gpointer group) {
        g_action_group_activate_action(G_ACTION_GROUP(group), "quit", nullptr);
        g_action_group_activate_action(G_ACTION_GROUP(group), "quit", nullptr);
      },
      actions);
  EXPECT_TRUE(shell.run());
  EXPECT_EQ(hooks, std::vector<std::string>{"auth"});
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace tavonix::shell
