/*
 * Carries the address data of a game server, from a main host and port to a list of
 * purpose-specific ports, and maps it to JSON.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/record.hpp"

namespace tavonix::models {

// Port is a plain number that starts at 0, so 0 stands for a port that was not filled in. The
// 64-bit type also admits values above 65535, so check the range before narrowing to 16 bits.
struct GameserverPort {
  std::string Purpose;
  std::string Protocol;
  std::int64_t Port = 0;
};

// How players reach the server; the join service reads the join members.
struct GameserverConnection {
  std::string PlatformProfile;
  bool ShowPorts = false;
  std::optional<std::string> ServerName;
  bool JoinSupported = false;
  std::string JoinMethod;
  // Host, Port and QueryPort are optional one by one, and JoinSupported does not guarantee them.
  // Unlike GameserverPort::Port, a missing port here is an empty optional and not 0.
  std::optional<std::string> Host;
  std::optional<std::int64_t> Port;
  std::optional<std::int64_t> QueryPort;
  json::List<GameserverPort> Ports;
  std::optional<std::string> LaunchURI;
};

}  // namespace tavonix::models

namespace tavonix::json {

template <>
inline const auto recordOf<models::GameserverPort> = record<models::GameserverPort>(
    "GameserverPort", field("purpose", &models::GameserverPort::Purpose),
    field("protocol", &models::GameserverPort::Protocol), field("port", &models::GameserverPort::Port));

template <>
inline const auto recordOf<models::GameserverConnection> = record<models::GameserverConnection>(
    "GameserverConnection", field("platform_profile", &models::GameserverConnection::PlatformProfile),
    field("show_ports", &models::GameserverConnection::ShowPorts),
    field("server_name", &models::GameserverConnection::ServerName),
    field("join_supported", &models::GameserverConnection::JoinSupported),
    field("join_method", &models::GameserverConnection::JoinMethod),
    field("host", &models::GameserverConnection::Host), field("port", &models::GameserverConnection::Port),
    field("query_port", &models::GameserverConnection::QueryPort),
    field("ports", &models::GameserverConnection::Ports),
    field("launch_uri", &models::GameserverConnection::LaunchURI));

}  // namespace tavonix::json
