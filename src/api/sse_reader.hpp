#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.hpp"
#include "models/realtime.hpp"

namespace tavonix::api {

// The longest line an event stream may send; a longer one ends the read.
inline constexpr std::size_t sseLineLimit = 262144;

// An event stream that ended before a complete event. Compared by identity,
// so a caller can tell it from a deadline or a broken connection.
const Error& sseStreamEndedError();

// Reads server-sent events up to the first complete one. Only the id and the
// event name are kept; data lines are noted but never stored, so a chatty
// stream costs no memory beyond its longest line.
class SSEReader {
 public:
  // after: the sequence reported for an event without a usable id.
  explicit SSEReader(std::int64_t after);

  // Takes the next piece of the body; false once reading should stop (an
  // event is complete, or a line was over sseLineLimit).
  bool feed(std::string_view chunk);
  // The outcome when reading stopped or the body ended: the first event, the
  // line error, or sseStreamEndedError when the body ended before an event.
  Result<models::RealtimeSignal> result() const;

 private:
  // The event this line completes, if any.
  std::optional<models::RealtimeSignal> takeLine(std::string_view line);

  std::int64_t after_;
  std::string partial_;
  std::string id_;
  std::string type_;
  bool sawData_ = false;
  std::optional<Result<models::RealtimeSignal>> outcome_;
};

}  // namespace tavonix::api
