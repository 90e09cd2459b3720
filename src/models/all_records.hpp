#pragma once

// Every record the client exchanges with the customer API and the front end,
// for the schema dump the front end's record classes are generated from.

#include <tuple>

#include "api/customer_client.hpp"
#include "core/json/record.hpp"
#include "models/account.hpp"
#include "models/catalog.hpp"
#include "models/commerce_billing.hpp"
#include "models/commerce_checkout.hpp"
#include "models/dashboard.hpp"
#include "models/gameserver.hpp"
#include "models/gameserver_access.hpp"
#include "models/gameserver_connection.hpp"
#include "models/gameserver_console.hpp"
#include "models/gameserver_files.hpp"
#include "models/gameserver_metrics.hpp"
#include "models/gameserver_mods.hpp"
#include "models/gameserver_operations.hpp"
#include "models/gameserver_runtime.hpp"
#include "models/gameserver_settings.hpp"
#include "models/join.hpp"
#include "models/messages.hpp"
#include "models/notifications.hpp"
#include "models/realtime.hpp"
#include "models/reviews.hpp"
#include "models/settings.hpp"
#include "models/social.hpp"
#include "models/status.hpp"
#include "models/update.hpp"
#include "models/voice.hpp"
#include "platform/system_info.hpp"

namespace tavonix::models {

using AllRecords = std::tuple<
    // Account and social.
    AccountProfile, AccountProfileUpdate, AccountPrivacy, SecurityEvent, UserSearchResult, Activity, Presence,
    FriendSummary, FriendRequest, FriendRequestPage, FriendRequestCounts,
    // Messages, notifications, status and reviews.
    DirectMessage, ConversationSummary, ConversationPage, ConversationSession, MessagePage,
    IncomingMessageNotice, NotificationItem, NotificationInbox, Announcement, PlatformComponent,
    PlatformStatus, PlatformStatusHistoryEntry, PlatformStatusHistory, Review, ReviewSummary,
    ReviewSubmission,
    // Game servers.
    GameserverGame, GameserverPlan, GameserverAccess, GameserverRegion, GameserverSummary,
    LifecycleCapabilities, BackupCapabilities, FeatureCapabilities, GameserverCapabilities,
    GameserverBackupOverview, GameserverDetail, RuntimeMetrics, GameserverStorage, GameserverMaintenance,
    GameserverPort, GameserverConnection, GameserverFreshness, GameserverMetricsSnapshot,
    GameserverMetricSample, GameserverMetricHistory, GameserverBackup, CustomerOperation,
    GameserverSettingsDocument, GameserverSettingField, GameserverSettingsSchema, GameserverConsole,
    GameserverConsoleSnapshot, GameserverLogs, GameserverFileRoot, GameserverFileItem, GameserverFileList,
    GameserverFileRead, GameserverMod, GameserverModCapabilities, GameserverMods, GameserverPasswordStatus,
    GameserverSFTP, GameserverSFTPCredential, GameserverAdmin, GameserverAdmins, api::BinaryPayload,
    // Shop, checkout, wallet and billing.
    ProductAvailability, StoreProduct, CheckoutItemInput, CheckoutPreview, PricingNotice, CheckoutLegal,
    CheckoutPreviewResult, StripeRedirect, BankTransferInstructions, CheckoutResult, WalletBalance,
    BillingOverview, WalletTopup, WalletTopupLimits, WalletTopupOverview, WalletTopupResult, InvoiceSummary,
    InvoiceItem, InvoiceDetail, PaymentMethod, BillingAdjustment, SubscriptionEvent,
    // Voice, game metadata, public catalogue and downloads.
    ChorvaneStatus, ChorvaneCommunity, ChorvaneOverview, ChorvaneChannel, ChorvaneMedia, ChorvaneJoin,
    ChorvaneRTC, ChorvaneResume, ChorvaneHeartbeat, ChorvaneParticipant, GameMetadata,
    PublicGameCatalogAssets, PublicGameCatalogPlatform, PublicGameCatalogEntry, PublicGameCatalog,
    TavonixDownloadAvailability,
    // Dashboard and join.
    DashboardServer, DashboardData, JoinResult,
    // Realtime.
    RealtimeSnapshot, RealtimeUpdate, RealtimeStatus,
    // Self-update.
    TavonixUpdateManifest, TavonixUpdateCheck, TavonixPreparedUpdate, TavonixUpdateProgress,
    // Local records.
    ClientSettings, WindowGeometry, SystemInfo>;

// {"records": [{"name", "members": [...]}, …]} in the order above.
json::Value recordSchemas();

}  // namespace tavonix::models
