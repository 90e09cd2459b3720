#pragma once

// What the ServerService suites share: a customer API that answers by method
// and target, the detail record a gate decides on, and the idempotency keys
// of a request body.

#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "core/json/value.hpp"
#include "services/server_service.hpp"
#include "support/customer_fake.hpp"

namespace tavonix::services::server_test {

using testing::Answer;
using testing::Answers;
using testing::notFound;

inline const std::string serverPath = "/api/v1/gameservers/srv_1";
inline const std::string detailTarget = "GET " + serverPath;

struct Fixture : testing::CustomerFake {
  using CustomerFake::CustomerFake;
  ServerService service() { return ServerService(tokens(), client()); }
};

using Call = std::function<Result<json::Value>(const ServerService&)>;

// The detail a gate decides on. The desired state always says running: it
// must not count.
inline std::string detailJSON(bool online, const std::string& observedState,
                              const std::string& capabilities) {
  return R"({"gameserver":{"id":"srv_1","name":"Lenas Valheim","desired_state":"running","online":)" +
         std::string(online ? "true" : "false") + R"(,"observed_state":")" + observedState + "\"" +
         (capabilities.empty() ? "" : R"(,"capabilities":)" + capabilities) + "}}";
}

// The member every keyed call sends: "tavonix-" and 32 lower-case hex digits.
inline const std::regex keyMember(R"re("idempotency_key":"(tavonix-[0-9a-f]{32})")re");

// The idempotency keys a body carries.
inline std::vector<std::string> keysIn(const std::string& body) {
  std::vector<std::string> keys;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), keyMember); it != std::sregex_iterator();
       ++it) {
    keys.push_back((*it)[1].str());
  }
  return keys;
}

// The body with its key written as KEY, to compare the rest exactly.
inline std::string keyless(const std::string& body) {
  return std::regex_replace(body, keyMember, R"("idempotency_key":"KEY")");
}

}  // namespace tavonix::services::server_test
