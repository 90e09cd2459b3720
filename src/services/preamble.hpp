#pragma once

#include <functional>
#include <string>

#include "core/context.hpp"
#include "core/error.hpp"

namespace tavonix::services {

// Where an operation gets its access token (the session service's tokenForAPI).
using TokenSource = std::function<Result<std::string>()>;

// What an operation on the customer API runs with.
struct CallScope {
  std::string token;
  Context ctx;
};

// The token first, then a deadline of `limit` from a fresh root, so the
// deadline starts only once the token is there. A token failure is returned
// unchanged.
Result<CallScope> tokenAndContext(const TokenSource& tokenForAPI, Context::Clock::duration limit);

}  // namespace tavonix::services
