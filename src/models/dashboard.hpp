#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/json/record.hpp"
#include "models/catalog.hpp"
#include "models/commerce_billing.hpp"
#include "models/gameserver.hpp"
#include "models/gameserver_connection.hpp"
#include "models/gameserver_runtime.hpp"
#include "models/social.hpp"
#include "models/status.hpp"

namespace tavonix::models {

// One server of the overview: its summary with the hosted game's metadata,
// its runtime metrics and its connection data. Game hides the summary's own
// game record, which is neither read nor written under this record.
struct DashboardServer : GameserverSummary {
  std::optional<models::RuntimeMetrics> RuntimeMetrics;
  std::optional<GameMetadata> Game;
  std::optional<GameserverConnection> Connection;
};

// Everything the home overview shows, gathered in one load.
struct DashboardData {
  // Always a list, so an account without servers reads as [].
  std::vector<DashboardServer> Servers;
  json::List<GameMetadata> Games;
  json::List<models::Announcement> Announcements;
  json::List<FriendSummary> Friends;
  std::optional<Presence> SelfPresence;
  std::optional<WalletBalance> Wallet;
  std::optional<BillingOverview> Billing;
  std::string LoadedAt;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::DashboardServer> = record<models::DashboardServer>(
    "DashboardServer", embed<models::GameserverSummary>(),
    field("runtime_metrics", &models::DashboardServer::RuntimeMetrics),
    field("game", &models::DashboardServer::Game), field("connection", &models::DashboardServer::Connection));

template <>
inline const auto recordOf<models::DashboardData> = record<models::DashboardData>(
    "DashboardData", field("servers", &models::DashboardData::Servers),
    field("games", &models::DashboardData::Games),
    field("announcements", &models::DashboardData::Announcements),
    field("friends", &models::DashboardData::Friends),
    field("self_presence", &models::DashboardData::SelfPresence),
    field("wallet", &models::DashboardData::Wallet), field("billing", &models::DashboardData::Billing),
    field("loaded_at", &models::DashboardData::LoadedAt));

}  // namespace tavonix::json
