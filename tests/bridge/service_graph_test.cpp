#include "app/service_graph.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/close_handlers.hpp"
#include "shell/recording_window.hpp"
#include "support/temp_dir.hpp"

namespace tavonix::app {
namespace {

struct NoEvents : bridge::EventSink {
  void Emit(std::string_view, const json::Value&) override {}
};

struct Graph {
  testing::TempDir dir;
  shell::RecordingWindow overview{1440, 900, false};
  shell::RecordingWindow friends{360, 680, false};
  shell::RecordingWindow auth{620, 700, true};
  NoEvents events;
  std::vector<std::string> opened;
  ServiceGraph graph{Windows{&overview, &friends, &auth}, events,
                     GraphOptions{dir.path() / "settings.json", [this](std::string_view uri) -> Status {
                                    opened.emplace_back(uri);
                                    return {};
                                  }}};
  bridge::Registry registry;
  Graph() { graph.registerWith(registry); }

  bridge::Reply call(std::string_view service, std::string_view method, json::Array args = {}) {
    return registry.call(Context::background(), bridge::methodID(service, method),
                         json::Value(std::move(args)));
  }
};

TEST(ServiceGraph, BindsEveryMethodOfTheServices) {
  Graph g;
  std::set<std::string> bound;
  const json::Value schema = g.registry.schema();
  for (const json::Value& service : schema.find("services")->asArray()) {
    for (const json::Value& method : service.find("methods")->asArray()) {
      bound.insert(service.find("name")->asString() + "." + method.find("name")->asString());
    }
  }
  EXPECT_EQ(bound, (std::set<std::string>{"SettingsService.Load",
                                          "SettingsService.Save",
                                          "AuthService.Login",
                                          "AuthService.Logout",
                                          "AuthService.Refresh",
                                          "AuthService.Restore",
                                          "AuthService.Current",
                                          "AuthService.ReopenLoginURL",
                                          "AccountService.Profile",
                                          "AccountService.UpdateProfile",
                                          "AccountService.UploadAvatar",
                                          "AccountService.DeleteAvatar",
                                          "AccountService.ChangePassword",
                                          "AccountService.Privacy",
                                          "AccountService.UpdatePrivacy",
                                          "AccountService.SecurityEvents",
                                          "AccountService.DeleteAccount",
                                          "CommerceService.Products",
                                          "CommerceService.GameCatalog",
                                          "CommerceService.PaymentMethods",
                                          "CommerceService.Preview",
                                          "CommerceService.CheckoutWallet",
                                          "CommerceService.CheckoutStripe",
                                          "CommerceService.CheckoutBankTransfer",
                                          "CommerceService.WalletTopups",
                                          "CommerceService.WalletTopupStripe",
                                          "CommerceService.WalletTopupBankTransfer",
                                          "CommerceService.Invoices",
                                          "CommerceService.Invoice",
                                          "CommerceService.PayInvoiceWallet",
                                          "CommerceService.Adjustments",
                                          "CommerceService.SubscriptionEvents",
                                          "VoiceService.Overview",
                                          "VoiceService.Channels",
                                          "VoiceService.Participants",
                                          "VoiceService.Join",
                                          "VoiceService.Heartbeat",
                                          "VoiceService.SetState",
                                          "VoiceService.Resume",
                                          "VoiceService.Leave",
                                          "UpdateService.Latest",
                                          "UpdateService.DownloadLatest",
                                          "UpdateService.InstallPrepared",
                                          "FriendService.List",
                                          "FriendService.Search",
                                          "FriendService.Requests",
                                          "FriendService.RequestCounts",
                                          "FriendService.SendRequest",
                                          "FriendService.AcceptRequest",
                                          "FriendService.DeleteRequest",
                                          "FriendService.Remove",
                                          "FriendService.Block",
                                          "MessageService.Open",
                                          "MessageService.Messages",
                                          "MessageService.Send",
                                          "MessageService.MarkRead",
                                          "ShellService.EnterAuthenticatedMode",
                                          "ShellService.EnterLoginMode",
                                          "ShellService.GetSystemInfo",
                                          "ShellService.OpenGamescomWebsite",
                                          "ShellService.OpenOverview",
                                          "ShellService.OpenFriends",
                                          "ShellService.OpenGameserverShop",
                                          "DashboardService.Load",
                                          "DashboardService.PlatformStatus",
                                          "DashboardService.PlatformStatusHistory",
                                          "DashboardService.Announcements",
                                          "DashboardService.Reviews",
                                          "DashboardService.ReviewSummary",
                                          "DashboardService.MyReview",
                                          "DashboardService.SubmitReview",
                                          "DashboardService.DeleteMyReview",
                                          "NotificationService.List",
                                          "NotificationService.MarkRead",
                                          "NotificationService.MarkAllRead",
                                          "NotificationService.Delete",
                                          "NotificationService.UnreadCount",
                                          "RealtimeService.Start",
                                          "RealtimeService.Stop",
                                          "RealtimeService.Status",
                                          "RealtimeService.Snapshot",
                                          "JoinService.Join",
                                          "ServerService.List",
                                          "ServerService.Detail",
                                          "ServerService.Metrics",
                                          "ServerService.Connection",
                                          "ServerService.RefreshMetrics",
                                          "ServerService.Start",
                                          "ServerService.Stop",
                                          "ServerService.RefreshStatus",
                                          "ServerService.Restart",
                                          "ServerService.Update",
                                          "ServerService.Reinstall",
                                          "ServerService.Backups",
                                          "ServerService.CreateBackup",
                                          "ServerService.RestoreBackup",
                                          "ServerService.DeleteBackup",
                                          "ServerService.DownloadBackup",
                                          "ServerService.MetricsHistory",
                                          "ServerService.Settings",
                                          "ServerService.SettingsSchema",
                                          "ServerService.UpdateSettings",
                                          "ServerService.Operations",
                                          "ServerService.AllOperations",
                                          "ServerService.Admins",
                                          "ServerService.UpdateAdmins",
                                          "ServerService.Console",
                                          "ServerService.RefreshConsole",
                                          "ServerService.SendConsoleCommand",
                                          "ServerService.FileRoots",
                                          "ServerService.Files",
                                          "ServerService.ReadFile",
                                          "ServerService.DownloadFile",
                                          "ServerService.WriteFile",
                                          "ServerService.MakeDirectory",
                                          "ServerService.RenameFile",
                                          "ServerService.DeleteFile",
                                          "ServerService.Logs",
                                          "ServerService.RefreshLogs",
                                          "ServerService.DownloadLogs",
                                          "ServerService.Mods",
                                          "ServerService.SetModEnabled",
                                          "ServerService.DeleteMod",
                                          "ServerService.PasswordStatus",
                                          "ServerService.UpdatePassword",
                                          "ServerService.SFTP",
                                          "ServerService.SetSFTPKey",
                                          "ServerService.EnableManagedSFTP",
                                          "ServerService.DisableSFTP",
                                          "ServerService.DownloadSFTPKey",
                                          "ServerService.SFTPPassword"}));
}

TEST(ServiceGraph, CallsReachTheServices) {
  Graph g;
  EXPECT_EQ(g.call("ShellService", "EnterAuthenticatedMode"), json::Value());
  EXPECT_TRUE(g.friends.IsVisible());
  EXPECT_FALSE(g.auth.IsVisible());
  EXPECT_EQ(g.call("ShellService", "OpenGameserverShop"), json::Value());
  EXPECT_EQ(g.opened, std::vector<std::string>{std::string(build::shopURL)});
  const auto info = g.call("ShellService", "GetSystemInfo");
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(*info->find("tavonix_version"), json::Value(build::version));
  EXPECT_EQ(g.call("SettingsService", "Load"), json::toValue(models::ClientSettings::defaults()));
  EXPECT_EQ(g.call("AuthService", "Current"), json::Value(json::Object{{"authenticated", false}}));
  EXPECT_EQ(g.call("JoinService", "Join", json::Array{json::Value(" ")}).error(), "SERVER_ID_REQUIRED");
  EXPECT_EQ(g.call("ServerService", "Start", json::Array{json::Value(" ")}).error(), "SERVER_ID_REQUIRED");
  // A settings object the page left out arrives as null and counts as empty.
  EXPECT_EQ(g.call("ServerService", "UpdateSettings", json::Array{"srv_1", "1", false, nullptr}).error(),
            "SETTINGS_EMPTY");
  const auto status = g.call("RealtimeService", "Status");
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status->find("state"), json::Value("stopped"));
}

TEST(CloseHandlers, OverviewFollowsTheSettingsAndTheTray) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no settings file
    bool trayHost;
    CloseDecision expected;
    std::vector<std::string> operations;
  };
  const char* on = R"({"schemaVersion": 4, "closeToTray": true})";
  const char* off = R"({"schemaVersion": 4, "closeToTray": false})";
  const char* broken = "{not json";
  const std::vector<std::string> hidden{"hide"};
  const std::vector<std::string> untouched;
  const Case cases[] = {
      {"no file: close to tray by default", nullptr, true, CloseDecision::Cancel, hidden},
      {"close to tray on", on, true, CloseDecision::Cancel, hidden},
      {"close to tray off", off, true, CloseDecision::Proceed, untouched},
      {"invalid file hides the window", broken, true, CloseDecision::Cancel, hidden},
      // Without a tray host nothing could bring a hidden window back.
      {"no tray host: minimised instead", on, false, CloseDecision::Minimise, untouched},
      {"no tray host, invalid file: minimised", broken, false, CloseDecision::Minimise, untouched},
      {"no tray host, close to tray off: closes", off, false, CloseDecision::Proceed, untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    if (c.file != nullptr) std::ofstream(dir.path() / "settings.json") << c.file;
    services::SettingsService settings(dir.path() / "settings.json");
    shell::RecordingWindow overview(1440, 900, true);
    EXPECT_EQ(closeOverview(overview, settings, c.trayHost), c.expected);
    EXPECT_EQ(overview.operations(), c.operations);
    EXPECT_EQ(overview.IsVisible(), c.expected != CloseDecision::Cancel);
  }
}

TEST(CloseHandlers, FriendsAndAuthHideToTheTrayElseAreMinimised) {
  shell::RecordingWindow window(360, 680, true);
  EXPECT_EQ(closeToTray(window, true), CloseDecision::Cancel);
  EXPECT_FALSE(window.IsVisible());

  shell::RecordingWindow alone(620, 700, true);
  EXPECT_EQ(closeToTray(alone, false), CloseDecision::Minimise);
  EXPECT_TRUE(alone.IsVisible());
  EXPECT_TRUE(alone.operations().empty());
}

}  // namespace
}  // namespace tavonix::app
