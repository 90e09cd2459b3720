#pragma once

#include <functional>
#include <optional>
#include <string>

#include "api/customer_client.hpp"
#include "core/context.hpp"
#include "core/error.hpp"
#include "core/json/record.hpp"

namespace tavonix::testing {

using EndpointCall = std::function<Result<json::Value>(const api::CustomerClient&, const Context&)>;

// One row of an endpoint table: how to call the operation, the exchange it
// must produce, and what it makes of a success and of a failure.
struct EndpointCase {
  std::string name;
  // Calls the operation with the token "tok" (when it takes one) and returns
  // its result as JSON (null for operations without a result).
  EndpointCall call;
  std::string method;                 // "GET", "POST", …
  std::string target;                 // path and query exactly as sent
  std::optional<std::string> body;    // exact JSON body; nullopt: no body and no Content-Type
  bool token = true;                  // "Authorization: Bearer tok" sent
  std::string answer = "{}";          // the success answer's body
  int status = 200;                   // the success answer's status
  std::optional<std::string> result;  // the result as JSON, when the row checks it
  // The error prefix: a 404 answer with an error envelope must fail with
  // "<prefix>: NOT_FOUND: gone" ("NOT_FOUND: gone" when empty).
  std::string errorPrefix;
  std::string accept = "application/json";
};

// Results of operations as JSON, for the table's call column.
template <class T>
Result<json::Value> asJSON(const Result<T>& result) {
  if (!result) return std::unexpected(result.error());
  return json::toValue(*result);
}
inline Result<json::Value> asJSON(const Status& status) {
  if (!status) return std::unexpected(status.error());
  return json::Value();
}

// Calls the operation once against a fresh fake server that answers every
// request with this status and JSON body (no body when empty).
Result<json::Value> callAnswered(const EndpointCall& call, int status, const std::string& body);

// Runs one row against a fresh fake server: the success exchange, then the
// same call against a failing server. Reports mismatches as test failures.
void runEndpointCase(const EndpointCase& row);

}  // namespace tavonix::testing
