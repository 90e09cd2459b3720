/*
 * Turns a server's connection data into one of three joins: an address to copy, a name to search
 * for, or a URI opened through the system. Join checks the id, gets a token and a context with a
 * time limit, fetches the connection and passes it to resolveJoin, which decides from that data
 * alone and starts nothing. A plan with a launch URI then goes to the opener, and the server id is
 * filled in last. A failing step returns at once with its error, so the steps after it do not run.
 */
#include "services/join_service.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>
#include <utility>

#include "core/http/url_parts.hpp"
#include "core/text.hpp"

namespace tavonix::services {
namespace {

using namespace std::chrono_literals;

constexpr auto joinLimit = 15s;

// Trimmed text, or nothing when it is absent or blank.
std::optional<std::string> trimmedText(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  const std::string_view trimmed = trimSpace(*value);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

// Schemes that would run or show content instead of starting a game.
constexpr std::array<std::string_view, 4> refusedSchemes = {"data", "file", "javascript", "about"};

// True when uri parses, has a scheme and no user information, and its scheme
// is neither refused nor, when requiredScheme is given, a different one.
bool launchURIAllowed(const std::string& uri, std::optional<std::string_view> requiredScheme) {
  // Game launchers use their own schemes, often without a host.
  const auto parts = http::parseURL(uri, true);
  if (!parts || parts->userInfo) return false;
  if (std::ranges::find(refusedSchemes, parts->scheme) != refusedSchemes.end()) return false;
  return !requiredScheme || parts->scheme == *requiredScheme;
}

}  // namespace

Result<JoinPlan> resolveJoin(const models::GameserverConnection& connection) {
  if (!connection.JoinSupported) return fail("JOIN_NOT_SUPPORTED");
  JoinPlan plan;
  // Trimming and lower-casing let " Copy " match "copy". The same normalised text is what the
  // caller gets as Method.
  plan.result.Method = asciiLower(trimSpace(connection.JoinMethod));
  const std::string& method = plan.result.Method;
  if (method.empty() || method == "none") return fail("JOIN_NOT_SUPPORTED");

  if (method == "copy") {
    const auto host = trimmedText(connection.Host);
    // The order matters: the port is dereferenced only after it is known to be present. 0 and
    // 65536 fall outside the range and fail like a missing port.
    if (!host || !connection.Port || *connection.Port < 1 || *connection.Port > 65535) {
      return fail("CONNECTION_INCOMPLETE");
    }
    const std::string port = std::to_string(*connection.Port);
    plan.result.Action = "copy";
    // A colon inside the host marks an IPv6 address, whose own colons would run into the port.
    // "::1" with port 27015 gives "[::1]:27015", while "example.org" gives "example.org:27015".
    plan.result.Address =
        host->find(':') != std::string::npos ? "[" + *host + "]:" + port : *host + ":" + port;
    return plan;
  }
  if (method == "steam_uri" || method == "custom_uri") {
    auto uri = trimmedText(connection.LaunchURI);
    if (!uri) return fail("CONNECTION_INCOMPLETE");
    // With "steam_uri" an https URI fails here, while "custom_uri" sets no required scheme and
    // leaves the decision to the refused list.
    const auto required = method == "steam_uri" ? std::optional<std::string_view>("steam") : std::nullopt;
    if (!launchURIAllowed(*uri, required)) return fail("INVALID_LAUNCH_URI");
    plan.result.Action = "launched";
    plan.launchURI = std::move(uri);
    return plan;
  }
  if (method == "platform_search") {
    auto name = trimmedText(connection.ServerName);
    if (!name) return fail("CONNECTION_INCOMPLETE");
    plan.result.Action = "platform_search";
    plan.result.SearchName = std::move(name);
    return plan;
  }
  return fail("JOIN_METHOD_UNSUPPORTED: " + method);
}

JoinService::JoinService(TokenSource tokenForAPI, api::CustomerClient customer, platform::UriOpener openURI)
    : tokenForAPI_(std::move(tokenForAPI)), customer_(std::move(customer)), openURI_(std::move(openURI)) {}

Result<models::JoinResult> JoinService::Join(const std::string& server) const {
  const std::string serverID(trimSpace(server));
  if (serverID.empty()) return fail("SERVER_ID_REQUIRED");
  auto scope = tokenAndContext(tokenForAPI_, joinLimit);
  if (!scope) return fail(scope.error());
  auto connection = customer_.GameserverConnection(scope->ctx, scope->token, serverID);
  if (!connection) return fail(connection.error());
  auto plan = resolveJoin(*connection);
  if (!plan) return fail(plan.error());
  if (plan->launchURI) {
    // A refused or failed launch ends the join here, so a result with Action "launched" means that
    // the opener reported success.
    if (auto opened = openURI_(*plan->launchURI); !opened) {
      return failWrapped("SYSTEM_LAUNCH_FAILED", opened.error());
    }
  }
  plan->result.ServerID = serverID;
  // The result is a member inside plan and not a local variable, so without std::move it would be
  // copied.
  return std::move(plan->result);
}

}  // namespace tavonix::services
