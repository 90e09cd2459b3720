/*
 * Turns an event stream that arrives in arbitrary pieces into its first complete event. The feed
 * method cuts the input at newlines and keeps an unfinished line in a buffer until the rest comes,
 * while takeLine gathers fields until a blank line completes the event. Once an outcome is set it
 * is final, so the gathered fields never need resetting.
 */
#include "api/sse_reader.hpp"

#include <charconv>

namespace tavonix::api {

namespace {

// The reader's first buffer; it grows only for longer lines.
constexpr std::size_t initialLineBuffer = 4096;

// Accepts a whole decimal number or nothing. std::from_chars rejects a plus sign, so one is
// removed first, except before a minus: +7 gives 7, while +-7, 7x, empty text and overflow give no
// value.
std::optional<std::int64_t> parseSequence(std::string_view text) {
  if (text.starts_with('+') && text.size() > 1 && text[1] != '-') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

Error lineTooLong() {
  return Error::code("event stream line longer than " + std::to_string(sseLineLimit) + " bytes");
}

}  // namespace

const Error& sseStreamEndedError() {
  static const Error error = Error::code("event stream ended");
  return error;
}

SSEReader::SSEReader(std::int64_t after) : after_(after) {
  partial_.reserve(initialLineBuffer);
}

bool SSEReader::feed(std::string_view chunk) {
  while (!outcome_ && !chunk.empty()) {
    const auto end = chunk.find('\n');
    const std::string_view piece = chunk.substr(0, end);
    // Checked before appending, so the buffer never grows past the limit.
    if (partial_.size() + piece.size() > sseLineLimit) {
      outcome_ = fail(lineTooLong());
    } else if (end == std::string_view::npos) {
      partial_.append(piece);
      chunk = {};
    } else {
      chunk.remove_prefix(end + 1);
      // A line that lies wholly within one chunk is parsed in place, without copying.
      if (partial_.empty()) {
        if (auto signal = takeLine(piece)) outcome_ = std::move(*signal);
      } else {
        partial_.append(piece);
        if (auto signal = takeLine(partial_)) outcome_ = std::move(*signal);
        partial_.clear();
      }
    }
  }
  return !outcome_;
}

Result<models::RealtimeSignal> SSEReader::result() const {
  if (!outcome_) return fail(sseStreamEndedError());
  return *outcome_;
}

std::optional<models::RealtimeSignal> SSEReader::takeLine(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.empty()) {
    // A blank line with nothing gathered is no event, so reading goes on.
    if (id_.empty() && type_.empty() && !sawData_) return std::nullopt;
    // With after 41, an id of abc is reported as sequence 41.
    return models::RealtimeSignal{parseSequence(id_).value_or(after_), type_};
  }
  if (line.starts_with(':')) return std::nullopt;
  const auto colon = line.find(':');
  const std::string_view name = line.substr(0, colon);
  std::string_view value = colon == std::string_view::npos ? std::string_view() : line.substr(colon + 1);
  if (value.starts_with(' ')) value.remove_prefix(1);
  if (name == "id") {
    id_ = value;
  } else if (name == "event") {
    type_ = value;
  } else if (name == "data") {
    sawData_ = true;
  }
  return std::nullopt;
}

}  // namespace tavonix::api
