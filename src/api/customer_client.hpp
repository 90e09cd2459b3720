/*
 * Declares the client through which the program reads and changes customer data over HTTP, with
 * the small types its requests and downloads need. An operation builds its address with url, then
 * hands it with the bearer token to a helper such as getJSON, sendJSON or getBinary. These helpers
 * meet in the private request, which sends through exchange and turns a non-2xx answer into an
 * error; the JSON readers then pass the body to decodeAnswer. Failures travel back as Result or
 * Status values. Calls share only the base URL and the HTTP client, and the token is passed in on
 * each call rather than stored.
 */
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/context.hpp"
#include "core/error.hpp"
#include "core/http/http_client.hpp"
#include "core/json/record.hpp"
#include "models/account.hpp"
#include "models/catalog.hpp"
#include "models/commerce_billing.hpp"
#include "models/commerce_checkout.hpp"
#include "models/gameserver.hpp"
#include "models/gameserver_access.hpp"
#include "models/gameserver_connection.hpp"
#include "models/gameserver_console.hpp"
#include "models/gameserver_files.hpp"
#include "models/gameserver_metrics.hpp"
#include "models/gameserver_mods.hpp"
#include "models/gameserver_operations.hpp"
#include "models/gameserver_settings.hpp"
#include "models/messages.hpp"
#include "models/notifications.hpp"
#include "models/realtime.hpp"
#include "models/reviews.hpp"
#include "models/social.hpp"
#include "models/status.hpp"
#include "models/voice.hpp"
#include "tavonix/build_config.hpp"

namespace tavonix::api {

// A download: the answer's Content-Type and its body in standard Base64.
struct BinaryPayload {
  // Empty when the answer had no Content-Type header, so a reader needs a fallback for that case.
  std::string ContentType;
  // Base64 lets arbitrary bytes travel inside a JSON string. It grows the data by a third: 3 bytes
  // become 4 characters, and 4 bytes become 8 with padding. While getBinary encodes, the raw body
  // and this text are in memory together.
  std::string DataBase64;
};

}  // namespace tavonix::api

namespace tavonix::json {

// Ties the JSON member names to the struct's fields, so a C++ field can be renamed without
// changing the JSON as long as the strings stay. A specialisation has to sit in a namespace
// enclosing its template, which is why the api namespace is closed before this and reopened after
// it.
template <>
inline const auto recordOf<api::BinaryPayload> =
    record<api::BinaryPayload>("BinaryPayload", field("content_type", &api::BinaryPayload::ContentType),
                               field("data_base64", &api::BinaryPayload::DataBase64));

}  // namespace tavonix::json

namespace tavonix::api {

using QueryParams = std::vector<std::pair<std::string, std::string>>;

// One identifier as a path segment: letters, digits and "-_.~$&+:=@" stay,
// every other byte becomes "%XX" (upper-case hex).
std::string escapePathSegment(std::string_view segment);
// "k=v&k2=v2" sorted by key (stable for equal keys); letters, digits and
// "-_.~" stay, a blank becomes "+", every other byte "%XX".
std::string encodeQuery(QueryParams params);

// The methods of a write.
enum class Method { Post, Put, Patch, Delete };

// A JSON request body: a record (members in declaration order) or key/value
// members (written with their keys in ascending order).
class Body {
 public:
  // Not explicit, so a call can pass its members in braces where a Body is expected. The pairs go
  // through a std::map first, which sorts them and keeps a single entry for a repeated key.
  Body(std::initializer_list<std::pair<const std::string, json::Value>> members);
  // Leaves the caller's map untouched and copies its entries in key order: "b" and "a" are written
  // as "a", "b". An empty map gives an empty object.
  Body(const std::map<std::string, json::Value>& members);
  template <json::Record R>
  Body(const R& record) : value_(json::toValue(record)) {}

  // The reference is into this Body, so it must not be kept beyond the Body's lifetime. The
  // request helpers read it while the caller's Body is still alive.
  const json::Value& value() const { return value_; }

 private:
  // Set once by whichever constructor runs; the class has no setter, so a Body keeps the same
  // content when several calls use it.
  json::Value value_;
};

// An order as the checkout operations send it.
struct CheckoutOrder {
  // The same element type that CheckoutPreview takes, so the list that was previewed can be moved
  // or copied into the order.
  std::vector<models::CheckoutItemInput> Items;
  // Starts as false, so a caller that forgets to set it sends no request for early performance
  // instead of claiming one.
  bool EarlyPerformanceRequested = false;
  // Independent of the flag above: nothing in this struct links the two, so a caller has to set
  // each from its own source.
  bool WithdrawalAcknowledged = false;
  // Empty unless the caller fills it; the struct does not generate one. By the usual meaning of
  // such a key, a retry of the same order reuses it and a new order takes a fresh one.
  std::string IdempotencyKey;
};

// The typed client of the customer API. Immutable after construction and safe
// for concurrent use; every instance has its own HTTP client (20 seconds per
// exchange). Endpoint operations are built on the request helpers below:
//
//   auto answer = getJSON<ProfileEnvelope>(ctx, url("/api/v1/account/profile"), token);
//   if (!answer) return failWrapped("account profile request", answer.error());
class CustomerClient {
 public:
  // The client keeps its own copy of the base URL, so the argument need not outlive the call.
  // Being explicit, the constructor stops a plain string from turning into a client by accident.
  explicit CustomerClient(std::string baseURL = std::string(build::apiBaseURL));

  // The base URL followed by path (which begins with "/api/v1/"); identifiers
  // in it must already be escaped with escapePathSegment.
  std::string url(std::string_view path) const;
  // The same with "?" and the encoded query.
  std::string url(std::string_view path, QueryParams query) const;

  // Makes an avatar URL from the API absolute: "//host/x" gets "https:", "/x"
  // gets the base URL; blank or absent gives absent; others stay as trimmed.
  std::optional<std::string> normalisePublicURL(const std::optional<std::string>& value) const;

  // One operation per endpoint. Each wraps its errors in its own prefix
  // ("account profile request: …") so the platform's code stays in the text.
  // Account.
  Result<models::AccountProfile> AccountProfile(const Context& ctx, std::string_view token) const;
  // Returns the same type as the plain read above, so a caller can replace its copy of the profile
  // with the answer without a second request.
  Result<models::AccountProfile> UpdateAccountProfile(const Context& ctx, std::string_view token,
                                                      const models::AccountProfileUpdate& update) const;
  // The image is passed as a view with its length, so zero bytes inside it do not end it early. As
  // a multipart upload it goes through exchange, which leaves the status check to the operation.
  Result<models::AccountProfile> UploadAccountAvatar(const Context& ctx, std::string_view token,
                                                     std::string_view image, std::string_view fileName,
                                                     std::string_view contentType) const;
  // Returns a profile, not a bare Status, so the caller has the account's state after the removal
  // at hand.
  Result<models::AccountProfile> DeleteAccountAvatar(const Context& ctx, std::string_view token) const;
  // Both passwords are adjacent parameters of the same type, current before new; swapped arguments
  // would still compile.
  Status ChangeAccountPassword(const Context& ctx, std::string_view token, std::string_view currentPassword,
                               std::string_view newPassword) const;
  // Inside this class the plain name AccountPrivacy means this method, so the type of the same
  // name needs its models:: prefix. The same holds for other operations named after their model,
  // such as Presence's neighbour FriendRequestCounts.
  Result<models::AccountPrivacy> AccountPrivacy(const Context& ctx, std::string_view token) const;
  // Takes the full type that AccountPrivacy returns, so the natural order is to read it, alter the
  // wanted members and pass it back. A value built from scratch also carries the members the
  // caller did not set.
  Result<models::AccountPrivacy> UpdateAccountPrivacy(const Context& ctx, std::string_view token,
                                                      const models::AccountPrivacy& privacy) const;
  Result<json::List<models::SecurityEvent>> SecurityEvents(const Context& ctx, std::string_view token,
                                                           std::int64_t limit) const;
  // The token alone is not enough for this call; the caller has to hand over the confirming
  // address as a separate argument.
  Status DeleteAccount(const Context& ctx, std::string_view token, std::string_view confirmEmail) const;

  // Presence, friends and users.
  Result<models::Presence> PresenceMe(const Context& ctx, std::string_view token) const;
  // The status is plain text and not an enum, so the compiler does not catch a misspelt value.
  Result<models::Presence> SetPresenceStatus(const Context& ctx, std::string_view token,
                                             std::string_view status) const;
  Result<json::List<models::FriendSummary>> Friends(const Context& ctx, std::string_view token,
                                                    std::int64_t limit) const;
  Result<json::List<models::UserSearchResult>> SearchUsers(const Context& ctx, std::string_view token,
                                                           std::string_view query, std::int64_t limit) const;
  // The direction is plain text as well, sitting next to the token, another view; keep the order
  // of the arguments in mind.
  Result<models::FriendRequestPage> FriendRequests(const Context& ctx, std::string_view token,
                                                   std::string_view direction, std::int64_t limit) const;
  Result<models::FriendRequestCounts> FriendRequestCounts(const Context& ctx, std::string_view token) const;
  // Takes the other user's ID, while accepting, deleting and removing below take a friendship ID.
  // Both are string views, so passing the wrong kind compiles.
  Result<models::FriendRequest> SendFriendRequest(const Context& ctx, std::string_view token,
                                                  std::string_view userID) const;
  Status AcceptFriendRequest(const Context& ctx, std::string_view token, std::string_view friendshipID) const;
  Status DeleteFriendRequest(const Context& ctx, std::string_view token, std::string_view friendshipID) const;
  Status RemoveFriend(const Context& ctx, std::string_view token, std::string_view friendshipID) const;
  // Back to a user ID, unlike the calls just above: no friendship ID is asked for here.
  Status BlockUser(const Context& ctx, std::string_view token, std::string_view userID) const;

  // Direct messages.
  Result<models::ConversationPage> Conversations(const Context& ctx, std::string_view token,
                                                 std::int64_t limit) const;
  // The way from a person to a conversation: it takes a user ID, while the calls after it need a
  // conversation ID.
  Result<models::ConversationSession> OpenConversation(const Context& ctx, std::string_view token,
                                                       std::string_view userID) const;
  // The before argument is a plain view and not an optional, so a caller without a value for it
  // can only pass an empty one.
  Result<models::MessagePage> ConversationMessages(const Context& ctx, std::string_view token,
                                                   std::string_view conversationID, std::int64_t limit,
                                                   std::string_view before) const;
  Result<models::DirectMessage> SendConversationMessage(const Context& ctx, std::string_view token,
                                                        std::string_view conversationID,
                                                        std::string_view content) const;
  Status MarkConversationRead(const Context& ctx, std::string_view token,
                              std::string_view conversationID) const;

  // Notifications.
  Result<models::NotificationInbox> Notifications(const Context& ctx, std::string_view token,
                                                  std::int64_t limit, bool unreadOnly) const;
  // Gives the bare number, not a model, so zero is a successful answer. Test the Result for
  // success first and read the number after that.
  Result<std::int64_t> NotificationUnreadCount(const Context& ctx, std::string_view token) const;
  Result<models::NotificationItem> MarkNotificationRead(const Context& ctx, std::string_view token,
                                                        std::string_view notificationID) const;
  Status MarkAllNotificationsRead(const Context& ctx, std::string_view token) const;
  Status DeleteNotification(const Context& ctx, std::string_view token,
                            std::string_view notificationID) const;

  // Platform, games, announcements and reviews; public unless a token is taken.
  Result<models::PlatformStatus> PlatformStatus(const Context& ctx) const;
  // Counts in hours, while GameserverMetricsHistory counts in minutes. Both are plain 64-bit
  // integers, so one day is 24 here and 1440 there.
  Result<models::PlatformStatusHistory> PlatformStatusHistory(const Context& ctx, std::int64_t hours) const;
  Result<json::List<models::Announcement>> Announcements(const Context& ctx, std::int64_t limit) const;
  Result<json::List<models::GameMetadata>> Games(const Context& ctx, std::int64_t limit) const;
  Result<models::PublicGameCatalog> PublicGameCatalog(const Context& ctx) const;
  Result<models::TavonixDownloadAvailability> TavonixDownloads(const Context& ctx) const;
  Result<json::List<models::Review>> Reviews(const Context& ctx, std::int64_t limit) const;
  Result<models::ReviewSummary> ReviewSummary(const Context& ctx) const;
  // Two layers to check: the outer Result says whether the request worked, the inner optional
  // whether there is a review. An empty optional is therefore a success and not an error.
  Result<std::optional<models::Review>> MyReview(const Context& ctx, std::string_view token) const;
  // Here body is the review's text and has nothing to do with the Body class above. The rating
  // stands between two text arguments.
  Result<models::ReviewSubmission> SubmitReview(const Context& ctx, std::string_view token,
                                                std::string_view authorName, std::int64_t rating,
                                                std::string_view title, std::string_view body) const;
  Status DeleteMyReview(const Context& ctx, std::string_view token) const;

  // Shop, checkout, wallet and billing.
  Result<json::List<models::StoreProduct>> Products(const Context& ctx, std::int64_t limit) const;
  Result<json::List<models::PaymentMethod>> PaymentMethods(const Context& ctx) const;
  // Takes just the items: no consent flags and no idempotency key, unlike the checkout calls that
  // follow.
  Result<models::CheckoutPreviewResult> CheckoutPreview(
      const Context& ctx, std::string_view token, const std::vector<models::CheckoutItemInput>& items) const;
  // The three checkout operations take the same order and return the same type; the way of paying
  // is chosen by the method called, not by a member of the order.
  Result<models::CheckoutResult> CheckoutWallet(const Context& ctx, std::string_view token,
                                                const CheckoutOrder& order) const;
  Result<models::CheckoutResult> CheckoutStripe(const Context& ctx, std::string_view token,
                                                const CheckoutOrder& order) const;
  Result<models::CheckoutResult> CheckoutBankTransfer(const Context& ctx, std::string_view token,
                                                      const CheckoutOrder& order) const;
  Result<models::BillingOverview> BillingOverview(const Context& ctx, std::string_view token) const;
  Result<models::WalletTopupOverview> WalletTopups(const Context& ctx, std::string_view token,
                                                   std::int64_t limit) const;
  // The amount is a whole number of cents, which avoids rounding: 12.50 is passed as 1250. The key
  // is an argument of its own here, where a checkout carries it inside CheckoutOrder.
  Result<models::WalletTopupResult> WalletTopupStripe(const Context& ctx, std::string_view token,
                                                      std::int64_t amountCents,
                                                      std::string_view idempotencyKey) const;
  Result<models::WalletTopupResult> WalletTopupBankTransfer(const Context& ctx, std::string_view token,
                                                            std::int64_t amountCents,
                                                            std::string_view idempotencyKey) const;
  Result<json::List<models::InvoiceSummary>> Invoices(const Context& ctx, std::string_view token,
                                                      std::int64_t limit) const;
  Result<models::InvoiceDetail> Invoice(const Context& ctx, std::string_view token,
                                        std::string_view invoiceID) const;
  // Returns the same type as Invoice, so the caller can show the invoice after payment without
  // reading it again. It takes no idempotency key, so the caller has none to reuse on a retry.
  Result<models::InvoiceDetail> PayInvoiceWallet(const Context& ctx, std::string_view token,
                                                 std::string_view invoiceID) const;
  Result<json::List<models::BillingAdjustment>> BillingAdjustments(const Context& ctx, std::string_view token,
                                                                   std::int64_t limit) const;
  Result<json::List<models::SubscriptionEvent>> SubscriptionEvents(const Context& ctx, std::string_view token,
                                                                   std::string_view subscriptionID,
                                                                   std::int64_t limit) const;

  // Game servers: lifecycle, metrics, operations, backups and settings.
  Result<json::List<models::GameserverSummary>> Gameservers(const Context& ctx, std::string_view token,
                                                            std::int64_t limit) const;
  // Returns the detail type for a single server, where the list above and GameserverAction give
  // summaries; the types are not interchangeable in the caller.
  Result<models::GameserverDetail> Gameserver(const Context& ctx, std::string_view token,
                                              std::string_view serverID) const;
  Result<models::GameserverConnection> GameserverConnection(const Context& ctx, std::string_view token,
                                                            std::string_view serverID) const;
  // action: "start", "stop", "status", "restart", "update" or "reinstall".
  Result<models::GameserverSummary> GameserverAction(const Context& ctx, std::string_view token,
                                                     std::string_view serverID,
                                                     std::string_view action) const;
  Result<models::GameserverMetricsSnapshot> GameserverMetrics(const Context& ctx, std::string_view token,
                                                              std::string_view serverID) const;
  // The Result converts to true when the request succeeded, whatever the bool inside says. Writing
  // only "if (result)" tests the transport and status, so the value itself has to be read
  // separately. The same goes for the console and log refreshes.
  Result<bool> RefreshGameserverMetrics(const Context& ctx, std::string_view token,
                                        std::string_view serverID) const;
  Result<models::GameserverMetricHistory> GameserverMetricsHistory(const Context& ctx, std::string_view token,
                                                                   std::string_view serverID,
                                                                   std::int64_t minutes) const;
  Result<json::List<models::CustomerOperation>> Operations(const Context& ctx, std::string_view token,
                                                           std::int64_t limit) const;
  Result<json::List<models::GameserverBackup>> GameserverBackups(const Context& ctx, std::string_view token,
                                                                 std::string_view serverID,
                                                                 std::int64_t limit) const;
  Result<models::GameserverBackup> CreateGameserverBackup(const Context& ctx, std::string_view token,
                                                          std::string_view serverID) const;
  // The server ID comes before the backup ID here and in the delete and download calls. Both are
  // views, so a swap compiles.
  Result<models::GameserverBackup> RestoreGameserverBackup(const Context& ctx, std::string_view token,
                                                           std::string_view serverID,
                                                           std::string_view backupID) const;
  // Answers with the backup itself and not a Status, so a caller gets a record to show after the
  // request instead of having to drop its entry blindly.
  Result<models::GameserverBackup> DeleteGameserverBackup(const Context& ctx, std::string_view token,
                                                          std::string_view serverID,
                                                          std::string_view backupID) const;
  // The payload is whole and Base64 encoded when this returns, so memory use grows with the
  // backup: 300 MB of data become 400 MB of text.
  Result<BinaryPayload> DownloadGameserverBackup(const Context& ctx, std::string_view token,
                                                 std::string_view serverID, std::string_view backupID) const;
  // Gives the same document type as UpdateGameserverSettings, so one code path in the caller can
  // take both answers.
  Result<models::GameserverSettingsDocument> GameserverSettings(const Context& ctx, std::string_view token,
                                                                std::string_view serverID) const;
  // expectedVersion is sent as given (null included); confirm_world_change
  // only when confirmed.
  Result<models::GameserverSettingsDocument> UpdateGameserverSettings(
      const Context& ctx, std::string_view token, std::string_view serverID,
      const json::Value& expectedVersion, bool confirmWorldChange,
      const std::map<std::string, json::Value>& settings) const;
  // Separate from the settings document: this call takes no version and changes nothing in the
  // arguments of the update.
  Result<models::GameserverSettingsSchema> GameserverSettingsSchema(const Context& ctx,
                                                                    std::string_view token,
                                                                    std::string_view serverID) const;

  // Game servers: console, files, logs, mods, secrets, SFTP and admins.
  Result<models::GameserverConsoleSnapshot> GameserverConsole(const Context& ctx, std::string_view token,
                                                              std::string_view serverID) const;
  Result<bool> RefreshGameserverConsole(const Context& ctx, std::string_view token,
                                        std::string_view serverID) const;
  // The answer is an operation record and not the command's output, so a success here does not
  // hand the caller any console text.
  Result<models::CustomerOperation> SendGameserverConsoleCommand(const Context& ctx, std::string_view token,
                                                                 std::string_view serverID,
                                                                 std::string_view command,
                                                                 std::string_view idempotencyKey) const;
  Result<json::List<models::GameserverFileRoot>> GameserverFileRoots(const Context& ctx,
                                                                     std::string_view token,
                                                                     std::string_view serverID) const;
  // The root and the path inside it are separate arguments here and in the other calls on a single
  // file or folder. Joining them into one text would leave the root missing.
  Result<models::GameserverFileList> GameserverFiles(const Context& ctx, std::string_view token,
                                                     std::string_view serverID, std::string_view root,
                                                     std::string_view path) const;
  Result<models::GameserverFileRead> ReadGameserverFile(const Context& ctx, std::string_view token,
                                                        std::string_view serverID, std::string_view root,
                                                        std::string_view path) const;
  // Returns bytes as Base64 with a content type, whereas ReadGameserverFile returns its own
  // decoded model. The arguments are the same, so the wanted form of result decides between them.
  Result<BinaryPayload> DownloadGameserverFile(const Context& ctx, std::string_view token,
                                               std::string_view serverID, std::string_view root,
                                               std::string_view path) const;
  // Path, content and key are three views in a row. The content carries its length, so an empty
  // view is a distinct, valid argument and zero bytes do not cut it short.
  Status WriteGameserverFile(const Context& ctx, std::string_view token, std::string_view serverID,
                             std::string_view root, std::string_view path, std::string_view content,
                             std::string_view idempotencyKey) const;
  Status MkdirGameserverFile(const Context& ctx, std::string_view token, std::string_view serverID,
                             std::string_view root, std::string_view path,
                             std::string_view idempotencyKey) const;
  // Old path first, new path second; both lie under the one root given, since there is no second
  // root argument.
  Status RenameGameserverFile(const Context& ctx, std::string_view token, std::string_view serverID,
                              std::string_view root, std::string_view from, std::string_view to,
                              std::string_view idempotencyKey) const;
  Status DeleteGameserverFile(const Context& ctx, std::string_view token, std::string_view serverID,
                              std::string_view root, std::string_view path,
                              std::string_view idempotencyKey) const;
  Result<models::GameserverLogs> GameserverLogs(const Context& ctx, std::string_view token,
                                                std::string_view serverID, std::int64_t lines) const;
  // Like the metrics refresh it gives a bool inside a Result, not the logs; those come from
  // GameserverLogs.
  Result<bool> RefreshGameserverLogs(const Context& ctx, std::string_view token,
                                     std::string_view serverID) const;
  Result<BinaryPayload> DownloadGameserverLogs(const Context& ctx, std::string_view token,
                                               std::string_view serverID) const;
  Result<models::GameserverMods> GameserverMods(const Context& ctx, std::string_view token,
                                                std::string_view serverID) const;
  // States the wanted condition and does not toggle: repeating the call with true asks for the
  // same state again.
  Result<models::GameserverMod> SetGameserverModEnabled(const Context& ctx, std::string_view token,
                                                        std::string_view serverID, std::string_view modID,
                                                        bool enabled, std::string_view idempotencyKey) const;
  Status DeleteGameserverMod(const Context& ctx, std::string_view token, std::string_view serverID,
                             std::string_view modID, std::string_view idempotencyKey) const;
  Result<models::GameserverPasswordStatus> GameserverPassword(const Context& ctx, std::string_view token,
                                                              std::string_view serverID) const;
  // clear wins over a password; an absent password sends neither member.
  Result<models::GameserverPasswordStatus> UpdateGameserverPassword(
      const Context& ctx, std::string_view token, std::string_view serverID,
      const json::Value& expectedVersion, const std::optional<std::string>& password, bool clear,
      std::string_view idempotencyKey) const;
  Result<models::GameserverAdmins> GameserverAdmins(const Context& ctx, std::string_view token,
                                                    std::string_view serverID) const;
  // Takes a list of admins and not a single one, and returns a plain list where GameserverAdmins
  // returns its own model. A caller cannot store both answers in one variable.
  Result<json::List<models::GameserverAdmin>> UpdateGameserverAdmins(
      const Context& ctx, std::string_view token, std::string_view serverID,
      const std::vector<models::GameserverAdmin>& admins, std::string_view idempotencyKey) const;
  Result<models::GameserverSFTP> GameserverSFTP(const Context& ctx, std::string_view token,
                                                std::string_view serverID) const;
  // The caller supplies the public key here, while EnableManagedGameserverSFTP takes none. Both
  // answer with the same model.
  Result<models::GameserverSFTP> SetGameserverSFTPKey(const Context& ctx, std::string_view token,
                                                      std::string_view serverID, std::string_view publicKey,
                                                      std::string_view idempotencyKey) const;
  Result<models::GameserverSFTP> EnableManagedGameserverSFTP(const Context& ctx, std::string_view token,
                                                             std::string_view serverID) const;
  Status DisableGameserverSFTP(const Context& ctx, std::string_view token, std::string_view serverID) const;
  // Arrives as a BinaryPayload, so the text has to be decoded from Base64 before it can be used as
  // a key file.
  Result<BinaryPayload> DownloadGameserverSFTPKey(const Context& ctx, std::string_view token,
                                                  std::string_view serverID) const;
  Result<models::GameserverSFTPCredential> GameserverSFTPPassword(const Context& ctx, std::string_view token,
                                                                  std::string_view serverID) const;

  // Voice chat.
  Result<models::ChorvaneStatus> ChorvaneStatus(const Context& ctx, std::string_view token) const;
  Result<json::List<models::ChorvaneCommunity>> ChorvaneCommunities(const Context& ctx,
                                                                    std::string_view token) const;
  // Needs a community ID, and the join call after it needs a channel ID; the lists are read in
  // that order, from communities to channels.
  Result<json::List<models::ChorvaneChannel>> ChorvaneChannels(const Context& ctx, std::string_view token,
                                                               std::string_view communityID) const;
  // The two flags are adjacent bools, muted before deafened, so a swap compiles without a warning.
  // ChorvaneState keeps the same order but makes both optional.
  Result<models::ChorvaneJoin> ChorvaneJoin(const Context& ctx, std::string_view token,
                                            std::string_view channelID, std::string_view deviceMode,
                                            bool selfMuted, bool selfDeafened,
                                            std::string_view idempotencyKey) const;
  Result<json::List<models::ChorvaneParticipant>> ChorvaneParticipants(const Context& ctx,
                                                                       std::string_view token,
                                                                       std::string_view channelID) const;
  // From here on the calls take the voice session ID and no longer the channel ID that
  // ChorvaneJoin and ChorvaneParticipants use.
  Result<models::ChorvaneHeartbeat> ChorvaneHeartbeat(const Context& ctx, std::string_view token,
                                                      std::string_view voiceSessionID) const;
  // Each flag that is given is sent; neither gives an empty object.
  Status ChorvaneState(const Context& ctx, std::string_view token, std::string_view voiceSessionID,
                       std::optional<bool> selfMuted, std::optional<bool> selfDeafened) const;
  // Two different tokens: the first is the bearer token of the account, the last belongs to
  // resuming the voice session.
  Result<models::ChorvaneResume> ChorvaneResume(const Context& ctx, std::string_view token,
                                                std::string_view voiceSessionID,
                                                std::string_view resumeToken) const;
  Status ChorvaneLeave(const Context& ctx, std::string_view token, std::string_view voiceSessionID) const;

  // Realtime.
  Result<models::RealtimeSnapshot> RealtimeSnapshot(const Context& ctx, std::string_view token) const;
  // One stream connection, closed on return, that waits for one event. A
  // body that ends first gives sseStreamEndedError; only ctx bounds the wait.
  Result<models::RealtimeSignal> WaitRealtimeSignal(const Context& ctx, std::string_view token,
                                                    std::int64_t after) const;

 protected:
  // GET answering JSON, decoded into T. An empty token sends no Authorization.
  template <class T>
  Result<T> getJSON(const Context& ctx, const std::string& url, std::string_view token) const {
    // The null body means that request adds neither a body nor a Content-Type header; Accept is
    // still set to JSON.
    auto answer = request(ctx, "GET", url, token, nullptr, "application/json");
    if (!answer) return fail(answer.error());
    // Reached only for a 2xx answer, so T never has to describe the platform's error format. T
    // cannot be deduced from the arguments and must be named, as in getJSON<ProfileEnvelope>.
    return decodeAnswer<T>(answer->body);
  }

  // A write answering JSON, decoded into T.
  template <class T>
  Result<T> sendJSONDecode(const Context& ctx, Method method, const std::string& url,
                           std::string_view token) const {
    // For writes that need no input, such as a POST whose path says it all. No empty object is
    // sent in place of the missing body.
    auto answer = request(ctx, methodName(method), url, token, nullptr, "application/json");
    if (!answer) return fail(answer.error());
    return decodeAnswer<T>(answer->body);
  }
  // A separate overload and not a defaulted pointer, so callers pass a Body by reference and only
  // the private request has to deal with null.
  template <class T>
  Result<T> sendJSONDecode(const Context& ctx, Method method, const std::string& url, std::string_view token,
                           const Body& body) const {
    // The address is only used during this call: request turns the body into text before sending,
    // so a temporary Body is fine as the argument.
    auto answer = request(ctx, methodName(method), url, token, &body, "application/json");
    if (!answer) return fail(answer.error());
    return decodeAnswer<T>(answer->body);
  }

  // A write whose answer body is ignored; every 2xx status is success.
  Status sendJSON(const Context& ctx, Method method, const std::string& url, std::string_view token) const;
  // Use this when the answer holds nothing of interest. An empty 204 answer succeeds here because
  // the body is not decoded, while sendJSONDecode would hand the empty text to the JSON decoder.
  Status sendJSON(const Context& ctx, Method method, const std::string& url, std::string_view token,
                  const Body& body) const;

  // A download, held in memory.
  Result<BinaryPayload> getBinary(const Context& ctx, const std::string& url, std::string_view token) const;

  // One exchange for requests the helpers do not form (the multipart avatar
  // upload). Only transport failures are errors; a 2xx body is read in full,
  // any other only as far as decodeAPIError looks. checkStatus tells them apart.
  Result<http::Response> exchange(const Context& ctx, const http::Request& request) const;
  // Success for a 2xx answer, otherwise the answer's APIError.
  static Status checkStatus(const http::Response& answer);

 private:
  // Gives the upper-case HTTP name. GET is not in Method, since reads pass that text to request
  // directly.
  static std::string methodName(Method method);
  // Forms and sends the request; a non-2xx answer becomes its APIError.
  Result<http::Response> request(const Context& ctx, std::string method, const std::string& url,
                                 std::string_view token, const Body* body, std::string_view accept) const;

  // The last step of the JSON helpers, static because it needs only the text. The result is built
  // from body, a view of the answer, which its callers keep alive until this returns.
  template <class T>
  static Result<T> decodeAnswer(std::string_view body) {
    // Trailing::Ignore is the lenient choice for what follows the JSON value; a stricter mode
    // could turn answers that are accepted now into errors.
    auto decoded = json::decode<T>(body, json::Trailing::Ignore);
    // The prefix tells a body that could not be decoded apart from a failed transport or an error
    // status, which leave request without it.
    if (!decoded) return failWrapped("decode response", decoded.error());
    return decoded;
  }

  // Kept as given, trailing slashes included. url joins it to the path unchanged, while
  // normalisePublicURL strips those slashes for itself.
  std::string baseURL_;
  // Used by exchange, a const method, so the operations can stay const too. Being a member, it
  // lives exactly as long as the client, which must therefore outlast its running calls.
  http::HttpClient http_;
};

}  // namespace tavonix::api
