/*
 * Builds the home overview from many platform reads and forwards the status, announcement and
 * review calls. Load works in two waves of threads: the first fetches the lists and records, the
 * second the details of the servers that the first returned, and both share one token and one
 * deadline. Between the waves the server entries are created and matched to their games. The
 * remaining methods make a single client call, with a token where the user's own review is
 * concerned.
 */
#include "services/dashboard_service.hpp"

#include <chrono>
#include <map>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/text.hpp"
#include "core/time.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

constexpr auto loadLimit = 25s;
constexpr auto readLimit = 15s;
constexpr auto submitLimit = 20s;

constexpr std::int64_t serverLimit = 8;
constexpr std::int64_t gameLimit = 500;
constexpr std::int64_t overviewAnnouncementLimit = 6;
constexpr std::int64_t friendLimit = 20;
constexpr std::int64_t announcementLimit = 100;
constexpr std::int64_t reviewLimit = 50;

Context publicContext() {
  return Context::background().withTimeout(readLimit);
}

}  // namespace

DashboardService::DashboardService(TokenSource tokenForAPI, api::CustomerClient customer)
    : tokenForAPI_(std::move(tokenForAPI)), customer_(std::move(customer)) {}

Result<models::DashboardData> DashboardService::Load() const {
  auto scope = tokenAndContext(tokenForAPI_, loadLimit);
  if (!scope) return fail(scope.error());
  const Context& ctx = scope->ctx;
  const std::string& token = scope->token;

  // Each task fills its own slot; the slots are read once all have joined.
  Result<json::List<models::GameserverSummary>> servers;
  Result<json::List<models::GameMetadata>> games;
  Result<json::List<models::Announcement>> announcements;
  Result<json::List<models::FriendSummary>> friends;
  Result<models::Presence> presence;
  Result<models::BillingOverview> billing;
  {
    // Leaving this block joins the threads, since a jthread joins when destroyed. The slots, ctx
    // and token are declared outside it because the tasks hold references to them; reading a slot
    // before the closing brace would be a data race.
    std::vector<std::jthread> tasks;
    tasks.emplace_back([&] { servers = customer_.Gameservers(ctx, token, serverLimit); });
    tasks.emplace_back([&] { games = customer_.Games(ctx, gameLimit); });
    tasks.emplace_back([&] { announcements = customer_.Announcements(ctx, overviewAnnouncementLimit); });
    tasks.emplace_back([&] { friends = customer_.Friends(ctx, token, friendLimit); });
    tasks.emplace_back([&] { presence = customer_.PresenceMe(ctx, token); });
    tasks.emplace_back([&] { billing = customer_.BillingOverview(ctx, token); });
  }
  // Errors are tested in a fixed order, so when several reads fail the servers' error wins,
  // whichever finished first. Billing is not tested here; it is optional and handled further down.
  if (!servers) return fail(servers.error());
  if (!games) return fail(games.error());
  if (!announcements) return fail(announcements.error());
  if (!friends) return fail(friends.error());
  if (!presence) return fail(presence.error());

  // Later entries win when two games share an id.
  std::map<std::string_view, const models::GameMetadata*> gameByID;
  // A list can be null as well as empty, hence the test before the second dereference. The map
  // holds views and pointers into *games, so games may be moved from only after the last lookup.
  if (*games) {
    for (const models::GameMetadata& game : **games) gameByID.insert_or_assign(game.GameID, &game);
  }
  models::DashboardData data;
  if (*servers) {
    for (const models::GameserverSummary& summary : **servers) {
      models::DashboardServer& server = data.Servers.emplace_back();
      static_cast<models::GameserverSummary&>(server) = summary;
      if (const auto game = gameByID.find(summary.GameType); game != gameByID.end())
        server.Game = *game->second;
    }
  }

  {
    // The entries are reached by pointer from here on, so data.Servers must not grow or shrink
    // until the threads have joined. This wave runs on what is left of the deadline: after 10 s
    // spent in the first one, 15 s remain.
    std::vector<std::jthread> tasks;
    tasks.reserve(data.Servers.size());
    for (models::DashboardServer& server : data.Servers) {
      // Each task writes only its own entry.
      tasks.emplace_back([this, &ctx, &token, entry = &server] {
        auto detail = customer_.Gameserver(ctx, token, entry->ID);
        // A failed read ends this task quietly: the server stays listed with its summary, and its
        // connection is not asked for.
        if (!detail) return;
        // The region from the summary survives when the detail has none; the metrics are taken
        // over from the detail in either case.
        if (detail->Region) entry->Region = std::move(detail->Region);
        entry->RuntimeMetrics = std::move(detail->RuntimeMetrics);
        if (auto connection = customer_.GameserverConnection(ctx, token, entry->ID)) {
          entry->Connection = std::move(*connection);
        }
      });
    }
  }

  data.LoadedAt = formatRFC3339Local(std::chrono::system_clock::now());
  data.Games = std::move(*games);
  data.Announcements = std::move(*announcements);
  data.Friends = std::move(*friends);
  data.SelfPresence = std::move(*presence);
  if (billing) {
    // The wallet is copied first, since the next line moves the whole overview away.
    data.Wallet = billing->Wallet;
    data.Billing = std::move(*billing);
  }
  return data;
}

Result<models::PlatformStatus> DashboardService::PlatformStatus() const {
  return customer_.PlatformStatus(publicContext());
}

Result<models::PlatformStatusHistory> DashboardService::PlatformStatusHistory(std::int64_t hours) const {
  return customer_.PlatformStatusHistory(publicContext(), hours);
}

Result<json::List<models::Announcement>> DashboardService::Announcements() const {
  return customer_.Announcements(publicContext(), announcementLimit);
}

Result<json::List<models::Review>> DashboardService::Reviews() const {
  return customer_.Reviews(publicContext(), reviewLimit);
}

Result<models::ReviewSummary> DashboardService::ReviewSummary() const {
  return customer_.ReviewSummary(publicContext());
}

Result<std::optional<models::Review>> DashboardService::MyReview() const {
  auto scope = tokenAndContext(tokenForAPI_, readLimit);
  if (!scope) return fail(scope.error());
  return customer_.MyReview(scope->ctx, scope->token);
}

Result<models::ReviewSubmission> DashboardService::SubmitReview(const std::string& authorName,
                                                                std::int64_t rating, const std::string& title,
                                                                const std::string& body) const {
  // The rating is tested before the texts: 0 and 6 fail whatever the texts hold, 1 and 5 go on to
  // the text check.
  if (rating < 1 || rating > 5) return fail("REVIEW_RATING_INVALID");
  const std::string_view trimmedAuthor = trimSpace(authorName);
  const std::string_view trimmedTitle = trimSpace(title);
  const std::string_view trimmedBody = trimSpace(body);
  if (trimmedAuthor.empty() || trimmedTitle.empty() || trimmedBody.empty())
    return fail("REVIEW_FIELDS_REQUIRED");
  auto scope = tokenAndContext(tokenForAPI_, submitLimit);
  if (!scope) return fail(scope.error());
  return customer_.SubmitReview(scope->ctx, scope->token, trimmedAuthor, rating, trimmedTitle, trimmedBody);
}

Status DashboardService::DeleteMyReview() const {
  auto scope = tokenAndContext(tokenForAPI_, readLimit);
  if (!scope) return fail(scope.error());
  return customer_.DeleteMyReview(scope->ctx, scope->token);
}

}  // namespace tavonix::services
