/*
 * Pairs a fresh access token with a time-limited context, so an operation starts with both or
 * fails.
 */
#include "services/preamble.hpp"

namespace tavonix::services {

Result<CallScope> tokenAndContext(const TokenSource& tokenForAPI, Context::Clock::duration limit) {
  auto token = tokenForAPI();
  if (!token) return fail(token.error());
  return CallScope{std::move(*token), Context::background().withTimeout(limit)};
}

}  // namespace tavonix::services
