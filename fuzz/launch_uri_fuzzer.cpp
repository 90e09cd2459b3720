// A game server's connection data as the platform sends it, resolved into a
// join. A launch URI that passes is handed to xdg-open, so it must parse with
// a scheme, name no user, use none of the refused schemes, keep to "steam"
// for Steam joins and start with a letter (nothing xdg-open takes for an
// option).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/http/url_parts.hpp"
#include "core/json/record.hpp"
#include "services/join_service.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavonix;
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  const auto connection = json::decode<models::GameserverConnection>(answer, json::Trailing::Ignore);
  if (!connection) return 0;
  const auto plan = services::resolveJoin(*connection);
  if (!plan) return 0;

  if (plan->result.Action == "copy") {
    if (!plan->result.Address || !connection->Port || *connection->Port < 1 || *connection->Port > 65535)
      __builtin_trap();
  }
  if (!plan->launchURI) return 0;
  const std::string& uri = *plan->launchURI;
  if (plan->result.Action != "launched") __builtin_trap();
  if (uri.empty() || !((uri[0] >= 'a' && uri[0] <= 'z') || (uri[0] >= 'A' && uri[0] <= 'Z')))
    __builtin_trap();
  const auto parts = http::parseURL(uri, true);
  if (!parts || parts->userInfo) __builtin_trap();
  constexpr std::array<std::string_view, 4> refused = {"data", "file", "javascript", "about"};
  if (std::ranges::find(refused, parts->scheme) != refused.end()) __builtin_trap();
  if (plan->result.Method == "steam_uri" && parts->scheme != "steam") __builtin_trap();
  return 0;
}
