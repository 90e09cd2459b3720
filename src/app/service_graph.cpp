#include "app/service_graph.hpp"

#include <utility>

namespace tavonix::app {

namespace {

services::AuthDependencies authDependencies(platform::UriOpener openURI, bridge::EventSink& events) {
  services::AuthDependencies dependencies = services::defaultAuthDependencies();
  dependencies.openURI = std::move(openURI);
  dependencies.events = &events;
  return dependencies;
}

}  // namespace

ServiceGraph::ServiceGraph(Windows windows, bridge::EventSink& events, GraphOptions options)
    : events_(events),
      notifier_(std::move(options.notifier)),
      settings_(std::move(options.settingsFile)),
      auth_(authDependencies(options.openURI, events)),
      dashboard_(auth_.tokenSource(), api::CustomerClient()),
      account_(auth_.tokenSource(), api::CustomerClient(), &events_),
      notifications_(auth_.tokenSource(), settings_, api::CustomerClient(), *notifier_, events_),
      friends_(auth_.tokenSource(), api::CustomerClient(), &notifications_),
      realtime_(services::NewRealtimeService(auth_.tokenSource(), &notifications_, events_)),
      join_(auth_.tokenSource(), api::CustomerClient(), options.openURI),
      servers_(auth_.tokenSource(), api::CustomerClient()),
      commerce_(auth_.tokenSource(), api::CustomerClient(), options.openURI),
      messages_(auth_.tokenSource(), api::CustomerClient()),
      voice_(auth_.tokenSource(), api::CustomerClient()),
      updates_(services::UpdateDependencies{.customer = api::CustomerClient(), .events = &events_}),
      shell_(windows.overview, windows.friends, windows.auth, std::move(options.openURI),
             std::move(options.arrangeWindows)) {
  // A newly arrived direct message brings the friends window up.
  notifications_.SetIncomingMessageHandler([this] { shell_.OpenFriends(); });
}

void ServiceGraph::registerWith(bridge::Registry& registry) {
  using services::AccountService;
  using services::AuthService;
  using services::CommerceService;
  using services::DashboardService;
  using services::FriendService;
  using services::JoinService;
  using services::MessageService;
  using services::NotificationService;
  using services::RealtimeService;
  using services::ServerService;
  using services::SettingsService;
  using services::ShellService;
  using services::UpdateService;
  using services::VoiceService;

  // 1 SettingsService
  registry.bind<&SettingsService::Load>("SettingsService", "Load", &settings_);
  registry.bind<&SettingsService::Save>("SettingsService", "Save", &settings_);

  // 2 AuthService
  registry.bind<&AuthService::Login>("AuthService", "Login", &auth_);
  registry.bind<&AuthService::Logout>("AuthService", "Logout", &auth_);
  registry.bind<&AuthService::Refresh>("AuthService", "Refresh", &auth_);
  registry.bind<&AuthService::Restore>("AuthService", "Restore", &auth_);
  registry.bind<&AuthService::Current>("AuthService", "Current", &auth_);
  registry.bind<&AuthService::ReopenLoginURL>("AuthService", "ReopenLoginURL", &auth_);
  registry.addShutdownHook([this] { return auth_.ServiceShutdown(); });

  // 3 DashboardService
  registry.bind<&DashboardService::Load>("DashboardService", "Load", &dashboard_);
  registry.bind<&DashboardService::PlatformStatus>("DashboardService", "PlatformStatus", &dashboard_);
  registry.bind<&DashboardService::PlatformStatusHistory>("DashboardService", "PlatformStatusHistory",
                                                          &dashboard_);
  registry.bind<&DashboardService::Announcements>("DashboardService", "Announcements", &dashboard_);
  registry.bind<&DashboardService::Reviews>("DashboardService", "Reviews", &dashboard_);
  registry.bind<&DashboardService::ReviewSummary>("DashboardService", "ReviewSummary", &dashboard_);
  registry.bind<&DashboardService::MyReview>("DashboardService", "MyReview", &dashboard_);
  registry.bind<&DashboardService::SubmitReview>("DashboardService", "SubmitReview", &dashboard_);
  registry.bind<&DashboardService::DeleteMyReview>("DashboardService", "DeleteMyReview", &dashboard_);

  // 4 AccountService
  registry.bind<&AccountService::Profile>("AccountService", "Profile", &account_);
  registry.bind<&AccountService::UpdateProfile>("AccountService", "UpdateProfile", &account_);
  registry.bind<&AccountService::UploadAvatar>("AccountService", "UploadAvatar", &account_);
  registry.bind<&AccountService::DeleteAvatar>("AccountService", "DeleteAvatar", &account_);
  registry.bind<&AccountService::ChangePassword>("AccountService", "ChangePassword", &account_);
  registry.bind<&AccountService::Privacy>("AccountService", "Privacy", &account_);
  registry.bind<&AccountService::UpdatePrivacy>("AccountService", "UpdatePrivacy", &account_);
  registry.bind<&AccountService::SecurityEvents>("AccountService", "SecurityEvents", &account_);
  registry.bind<&AccountService::DeleteAccount>("AccountService", "DeleteAccount", &account_);

  // 5 FriendService
  registry.bind<&FriendService::List>("FriendService", "List", &friends_);
  registry.bind<&FriendService::Search>("FriendService", "Search", &friends_);
  registry.bind<&FriendService::Requests>("FriendService", "Requests", &friends_);
  registry.bind<&FriendService::RequestCounts>("FriendService", "RequestCounts", &friends_);
  registry.bind<&FriendService::SendRequest>("FriendService", "SendRequest", &friends_);
  registry.bind<&FriendService::AcceptRequest>("FriendService", "AcceptRequest", &friends_);
  registry.bind<&FriendService::DeleteRequest>("FriendService", "DeleteRequest", &friends_);
  registry.bind<&FriendService::Remove>("FriendService", "Remove", &friends_);
  registry.bind<&FriendService::Block>("FriendService", "Block", &friends_);

  // 6 NotificationService
  registry.bind<&NotificationService::List>("NotificationService", "List", &notifications_);
  registry.bind<&NotificationService::MarkRead>("NotificationService", "MarkRead", &notifications_);
  registry.bind<&NotificationService::MarkAllRead>("NotificationService", "MarkAllRead", &notifications_);
  registry.bind<&NotificationService::Delete>("NotificationService", "Delete", &notifications_);
  registry.bind<&NotificationService::UnreadCount>("NotificationService", "UnreadCount", &notifications_);
  registry.addShutdownHook([this] { return notifications_.ServiceShutdown(); });

  // 7 RealtimeService
  registry.bind<&RealtimeService::Start>("RealtimeService", "Start", &realtime_);
  registry.bind<&RealtimeService::Stop>("RealtimeService", "Stop", &realtime_);
  registry.bind<&RealtimeService::Status>("RealtimeService", "Status", &realtime_);
  registry.bind<&RealtimeService::Snapshot>("RealtimeService", "Snapshot", &realtime_);
  registry.addShutdownHook([this] { return realtime_.ServiceShutdown(); });

  // 8 JoinService
  registry.bind<&JoinService::Join>("JoinService", "Join", &join_);

  // 9 ServerService
  registry.bind<&ServerService::List>("ServerService", "List", &servers_);
  registry.bind<&ServerService::Detail>("ServerService", "Detail", &servers_);
  registry.bind<&ServerService::Metrics>("ServerService", "Metrics", &servers_);
  registry.bind<&ServerService::Connection>("ServerService", "Connection", &servers_);
  registry.bind<&ServerService::RefreshMetrics>("ServerService", "RefreshMetrics", &servers_);
  registry.bind<&ServerService::Start>("ServerService", "Start", &servers_);
  registry.bind<&ServerService::Stop>("ServerService", "Stop", &servers_);
  registry.bind<&ServerService::RefreshStatus>("ServerService", "RefreshStatus", &servers_);
  registry.bind<&ServerService::Restart>("ServerService", "Restart", &servers_);
  registry.bind<&ServerService::Update>("ServerService", "Update", &servers_);
  registry.bind<&ServerService::Reinstall>("ServerService", "Reinstall", &servers_);
  registry.bind<&ServerService::Backups>("ServerService", "Backups", &servers_);
  registry.bind<&ServerService::CreateBackup>("ServerService", "CreateBackup", &servers_);
  registry.bind<&ServerService::RestoreBackup>("ServerService", "RestoreBackup", &servers_);
  registry.bind<&ServerService::DeleteBackup>("ServerService", "DeleteBackup", &servers_);
  registry.bind<&ServerService::DownloadBackup>("ServerService", "DownloadBackup", &servers_);
  registry.bind<&ServerService::MetricsHistory>("ServerService", "MetricsHistory", &servers_);
  registry.bind<&ServerService::Settings>("ServerService", "Settings", &servers_);
  registry.bind<&ServerService::SettingsSchema>("ServerService", "SettingsSchema", &servers_);
  registry.bind<&ServerService::UpdateSettings>("ServerService", "UpdateSettings", &servers_);
  registry.bind<&ServerService::Operations>("ServerService", "Operations", &servers_);
  registry.bind<&ServerService::AllOperations>("ServerService", "AllOperations", &servers_);
  registry.bind<&ServerService::Admins>("ServerService", "Admins", &servers_);
  registry.bind<&ServerService::UpdateAdmins>("ServerService", "UpdateAdmins", &servers_);
  registry.bind<&ServerService::Console>("ServerService", "Console", &servers_);
  registry.bind<&ServerService::RefreshConsole>("ServerService", "RefreshConsole", &servers_);
  registry.bind<&ServerService::SendConsoleCommand>("ServerService", "SendConsoleCommand", &servers_);
  registry.bind<&ServerService::FileRoots>("ServerService", "FileRoots", &servers_);
  registry.bind<&ServerService::Files>("ServerService", "Files", &servers_);
  registry.bind<&ServerService::ReadFile>("ServerService", "ReadFile", &servers_);
  registry.bind<&ServerService::DownloadFile>("ServerService", "DownloadFile", &servers_);
  registry.bind<&ServerService::WriteFile>("ServerService", "WriteFile", &servers_);
  registry.bind<&ServerService::MakeDirectory>("ServerService", "MakeDirectory", &servers_);
  registry.bind<&ServerService::RenameFile>("ServerService", "RenameFile", &servers_);
  registry.bind<&ServerService::DeleteFile>("ServerService", "DeleteFile", &servers_);
  registry.bind<&ServerService::Logs>("ServerService", "Logs", &servers_);
  registry.bind<&ServerService::RefreshLogs>("ServerService", "RefreshLogs", &servers_);
  registry.bind<&ServerService::DownloadLogs>("ServerService", "DownloadLogs", &servers_);
  registry.bind<&ServerService::Mods>("ServerService", "Mods", &servers_);
  registry.bind<&ServerService::SetModEnabled>("ServerService", "SetModEnabled", &servers_);
  registry.bind<&ServerService::DeleteMod>("ServerService", "DeleteMod", &servers_);
  registry.bind<&ServerService::PasswordStatus>("ServerService", "PasswordStatus", &servers_);
  registry.bind<&ServerService::UpdatePassword>("ServerService", "UpdatePassword", &servers_);
  registry.bind<&ServerService::SFTP>("ServerService", "SFTP", &servers_);
  registry.bind<&ServerService::SetSFTPKey>("ServerService", "SetSFTPKey", &servers_);
  registry.bind<&ServerService::EnableManagedSFTP>("ServerService", "EnableManagedSFTP", &servers_);
  registry.bind<&ServerService::DisableSFTP>("ServerService", "DisableSFTP", &servers_);
  registry.bind<&ServerService::DownloadSFTPKey>("ServerService", "DownloadSFTPKey", &servers_);
  registry.bind<&ServerService::SFTPPassword>("ServerService", "SFTPPassword", &servers_);

  // 10 CommerceService
  registry.bind<&CommerceService::Products>("CommerceService", "Products", &commerce_);
  registry.bind<&CommerceService::GameCatalog>("CommerceService", "GameCatalog", &commerce_);
  registry.bind<&CommerceService::PaymentMethods>("CommerceService", "PaymentMethods", &commerce_);
  registry.bind<&CommerceService::Preview>("CommerceService", "Preview", &commerce_);
  registry.bind<&CommerceService::CheckoutWallet>("CommerceService", "CheckoutWallet", &commerce_);
  registry.bind<&CommerceService::CheckoutStripe>("CommerceService", "CheckoutStripe", &commerce_);
  registry.bind<&CommerceService::CheckoutBankTransfer>("CommerceService", "CheckoutBankTransfer",
                                                        &commerce_);
  registry.bind<&CommerceService::WalletTopups>("CommerceService", "WalletTopups", &commerce_);
  registry.bind<&CommerceService::WalletTopupStripe>("CommerceService", "WalletTopupStripe", &commerce_);
  registry.bind<&CommerceService::WalletTopupBankTransfer>("CommerceService", "WalletTopupBankTransfer",
                                                           &commerce_);
  registry.bind<&CommerceService::Invoices>("CommerceService", "Invoices", &commerce_);
  registry.bind<&CommerceService::Invoice>("CommerceService", "Invoice", &commerce_);
  registry.bind<&CommerceService::PayInvoiceWallet>("CommerceService", "PayInvoiceWallet", &commerce_);
  registry.bind<&CommerceService::Adjustments>("CommerceService", "Adjustments", &commerce_);
  registry.bind<&CommerceService::SubscriptionEvents>("CommerceService", "SubscriptionEvents", &commerce_);

  // 11 MessageService
  registry.bind<&MessageService::Open>("MessageService", "Open", &messages_);
  registry.bind<&MessageService::Messages>("MessageService", "Messages", &messages_);
  registry.bind<&MessageService::Send>("MessageService", "Send", &messages_);
  registry.bind<&MessageService::MarkRead>("MessageService", "MarkRead", &messages_);

  // 12 VoiceService
  registry.bind<&VoiceService::Overview>("VoiceService", "Overview", &voice_);
  registry.bind<&VoiceService::Channels>("VoiceService", "Channels", &voice_);
  registry.bind<&VoiceService::Participants>("VoiceService", "Participants", &voice_);
  registry.bind<&VoiceService::Join>("VoiceService", "Join", &voice_);
  registry.bind<&VoiceService::Heartbeat>("VoiceService", "Heartbeat", &voice_);
  registry.bind<&VoiceService::SetState>("VoiceService", "SetState", &voice_);
  registry.bind<&VoiceService::Resume>("VoiceService", "Resume", &voice_);
  registry.bind<&VoiceService::Leave>("VoiceService", "Leave", &voice_);

  // 13 UpdateService
  registry.bind<&UpdateService::Latest>("UpdateService", "Latest", &updates_);
  registry.bind<&UpdateService::DownloadLatest>("UpdateService", "DownloadLatest", &updates_);
  registry.bind<&UpdateService::InstallPrepared>("UpdateService", "InstallPrepared", &updates_);

  // 14 ShellService
  registry.bind<&ShellService::EnterAuthenticatedMode>("ShellService", "EnterAuthenticatedMode", &shell_);
  registry.bind<&ShellService::EnterLoginMode>("ShellService", "EnterLoginMode", &shell_);
  registry.bind<&ShellService::GetSystemInfo>("ShellService", "GetSystemInfo", &shell_);
  registry.bind<&ShellService::OpenGamescomWebsite>("ShellService", "OpenGamescomWebsite", &shell_);
  registry.bind<&ShellService::OpenOverview>("ShellService", "OpenOverview", &shell_);
  registry.bind<&ShellService::OpenFriends>("ShellService", "OpenFriends", &shell_);
  registry.bind<&ShellService::OpenGameserverShop>("ShellService", "OpenGameserverShop", &shell_);
}

}  // namespace tavonix::app
